// Font files made available to the whole process for as long as someone uses them: the text stand-in
// adds them to the current fontconfig configuration, so that their families are found by name like
// installed ones. Registrations are counted per path; the file leaves the configuration with its last
// user.
#pragma once

// Adds one use of the file; the first use adds the file's faces to the configuration. False, with no
// use added, for a null or empty path, anything but a regular file, and a file fontconfig cannot read
// as fonts.
bool CTFontRegisterFile(const char* path);
// Takes one use back; the last one removes the file's faces. A path without uses is ignored.
void CTFontUnregisterFile(const char* path);
// The uses the path holds now (0 for a path never registered).
int CTFontGetFileUseCount(const char* path);
