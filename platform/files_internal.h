// Shared by the two backends: where game paths point, and the write-fault
// switch of the recording fake.
#pragma once

#include <string>

void filesConfigure(const std::string& contentRoot, const std::string& datDir);
// Next platWriteFile fails after `afterBytes` bytes of its temporary file
// (-1: no fault). Only the fake sets it.
void filesFailNextWrite(int afterBytes);
