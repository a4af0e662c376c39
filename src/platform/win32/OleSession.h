#pragma once
// OLE on the GUI thread for the program's life: initialised when the object is made, before
// the first shortcut object, and uninitialised when it goes away, once each.

#include <ole2.h>

namespace orvo::win32 {

class OleSession {
public:
    OleSession() : initialized_(SUCCEEDED(::OleInitialize(nullptr))) {}
    ~OleSession() {
        if (initialized_) ::OleUninitialize();
    }
    OleSession(const OleSession&) = delete;
    OleSession& operator=(const OleSession&) = delete;

private:
    bool initialized_;
};

}  // namespace orvo::win32
