#pragma once

// The version both programs report ("-v") and write into their logs.
const char* ProgramVersion();
