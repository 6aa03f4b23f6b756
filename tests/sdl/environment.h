// Environment variables for the SDL backend's tests, in the C library's
// environment, where SDL reads them.
#pragma once

// Sets (a value) or removes (nullptr) a variable.
void setTestVariable(const char* name, const char* value);
