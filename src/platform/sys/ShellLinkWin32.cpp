// The shell's shortcut object on Windows: IShellLinkA and IPersistFile of CLSID_ShellLink.

#include "platform/sys/Sys.h"
#include "platform/sys/SystemFileSystem.h"

#include <windows.h>

#include <objidl.h>
#include <shlobj.h>

namespace orvo::sys {

namespace {

// A COM interface pointer, released when the owner goes away or is reset.
template <typename Interface>
class ComPointer {
public:
    ComPointer() = default;
    ~ComPointer() { Reset(); }
    // Two owners of one pointer would each release the single reference.
    ComPointer(const ComPointer&) = delete;
    ComPointer& operator=(const ComPointer&) = delete;

    Interface* operator->() const { return pointer_; }
    explicit operator bool() const { return pointer_ != nullptr; }
    // For calls that return an interface through an out parameter. The pointer must be empty then:
    // the write bypasses Reset, and a reference held before would never be released.
    void** Receiver() { return reinterpret_cast<void**>(&pointer_); }
    void Reset() {
        if (pointer_) pointer_->Release();
        pointer_ = nullptr;
    }

private:
    Interface* pointer_ = nullptr;
};

// An 8-bit file name in UTF-16 for IPersistFile; a name that does not fit into 259
// characters becomes empty.
std::wstring WideFileName(const std::string& fileName) {
    wchar_t wide[MAX_PATH] = {};
    // The length -1 converts the closing null too, which takes the last of the 260 places. A name
    // that is too long gives 0, and whatever part of it was written to the buffer is not used.
    const int length = ::MultiByteToWideChar(CP_ACP, 0, fileName.c_str(), -1, wide, MAX_PATH);
    return length > 0 ? std::wstring(wide) : std::wstring{};
}

// One COM object seen through two interfaces: link_ holds the properties in memory, persistFile_
// moves them to and from a file. QueryPersistFile has to succeed before Save or Load. The setters
// use link_ unchecked, as CreateShellLink hands out an object only once link_ is filled.
class Win32ShellLinkObject final : public ShellLinkObject {
public:
    void** Receiver() { return link_.Receiver(); }

    std::int32_t QueryPersistFile() override {
        return link_->QueryInterface(IID_IPersistFile, persistFile_.Receiver());
    }
    void ReleasePersistFile() override { persistFile_.Reset(); }
    std::int32_t SetPath(const std::string& path) override { return link_->SetPath(path.c_str()); }
    std::int32_t SetArguments(const std::string& arguments) override { return link_->SetArguments(arguments.c_str()); }
    std::int32_t SetDescription(const std::string& description) override {
        return link_->SetDescription(description.c_str());
    }
    std::int32_t SetWorkingDirectory(const std::string& directory) override {
        return link_->SetWorkingDirectory(directory.c_str());
    }
    std::int32_t SetIconLocation(const std::string& file, int index) override {
        return link_->SetIconLocation(file.c_str(), index);
    }
    std::int32_t SetShowCmd(int showCommand) override { return link_->SetShowCmd(showCommand); }
    std::int32_t SetHotkey(std::uint16_t hotKey) override { return link_->SetHotkey(hotKey); }
    std::int32_t Resolve(std::uint32_t flags) override { return link_->Resolve(nullptr, flags); }
    std::int32_t Save(const std::string& fileName, bool remember) override {
        if (!persistFile_) return E_POINTER;
        // -1 is a true BOOL: the shell object then takes the saved file as its current one.
        return persistFile_->Save(WideFileName(fileName).c_str(), remember ? -1 : 0);
    }
    std::int32_t Load(const std::string& fileName, std::uint32_t mode) override {
        if (!persistFile_) return E_POINTER;
        return persistFile_->Load(WideFileName(fileName).c_str(), mode);
    }

private:
    // Declared in this order, so that IPersistFile is released before the object.
    ComPointer<IShellLinkA> link_;
    ComPointer<IPersistFile> persistFile_;
};

}  // namespace

std::unique_ptr<ShellLinkObject> SystemFiles::CreateShellLink(std::int32_t& result) {
    auto object = std::make_unique<Win32ShellLinkObject>();
    // COM must already be initialized on the calling thread, or this fails and result says so. On
    // failure link_ stays null, so destroying the object releases nothing.
    result = ::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA, object->Receiver());
    if (FAILED(result)) return nullptr;
    return object;
}

}  // namespace orvo::sys
