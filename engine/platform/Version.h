#pragma once

// The version both programs report ("-v", the editor's About box and home
// page) and write into their logs: one text for all of them.
constexpr const char* kProgramVersion = "5.3.7";
const char* ProgramVersion();
