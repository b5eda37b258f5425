// Standard output and the debug log (standard error, off until enabled).
#pragma once
#include <string>

void Print(const std::string& line);      // one line on standard output
void PrintError(const std::string& line); // one line on standard error
void EnableDebugLog(bool on);
bool DebugLogEnabled();
void DebugLog(const std::string& line); // one line on standard error when enabled
