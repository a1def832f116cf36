#pragma once
// The security descriptor of files the program creates: one entry that gives the current user all
// rights and nothing to anyone else (rights of the folder are not inherited), the counterpart of
// mode 0600. Null when the user cannot be found out; the file then takes the folder's rights.
#include <windows.h>

namespace sky::platform {

PSECURITY_DESCRIPTOR ownerOnlySecurity();

}  // namespace sky::platform
