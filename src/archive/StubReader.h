#pragma once
// The stub alone: a setup file read as the exe it started from, its archive left out and the
// header fields that signing sets cleared, so that a copy of it (the uninstaller) carries no
// archive and claims no signature.

#include <memory>

#include "archive/PeLayout.h"
#include "platform/sys/Sys.h"

namespace orvo::archive {

// Reads the first layout.overlayStart bytes of the setup file that setup reads, with the
// checksum and the certificate-table entry as 0; its time is the setup file's.
std::unique_ptr<sys::FileReader> StubAlone(std::unique_ptr<sys::FileReader> setup, const PeLayout& layout);

}  // namespace orvo::archive
