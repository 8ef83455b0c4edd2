#pragma once

// The text tools' dialogs reach the libraries below through their factory
// hooks: the object lists' text filter and the text fields' preview. The
// program registers them once at start. UI thread only.

void RegisterTextDialogs();
