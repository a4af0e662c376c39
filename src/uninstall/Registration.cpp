#include "uninstall/Registration.h"

#include <algorithm>
#include <memory>
#include <span>
#include <string_view>

#include "platform/Errors.h"
#include "platform/sys/AnsiNames.h"
#include "platform/sys/Sys.h"
#include "uninstall/UninstallerFiles.h"
#include "util/OrvoStringUtil.h"
#include "util/Utf8Text.h"

namespace orvo::uninstall {

namespace {

constexpr std::string_view UninstallKeys = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
// A key's name has at most 255 characters, and Wine's ANSI registry calls refuse a key's path
// of more than 260 (they convert it in a buffer of MAX_PATH + 1 characters).
constexpr std::size_t LongestKey = std::min<std::size_t>(255, 260 - UninstallKeys.size());
// Windows lists no entry whose display name is 260 characters or longer.
constexpr std::size_t LongestDisplayName = 259;

bool IsKeyCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           std::string_view(" -_.()").find(c) != std::string_view::npos;
}

std::string DisplayName(const std::string& name) {
    return sys::AnsiIsUtf8() ? std::string(FirstUtf16Units(name, LongestDisplayName)) : name.substr(0, LongestDisplayName);
}

std::string Quoted(const std::string& path) { return "\"" + path + "\""; }

std::string RemovalCommand(const std::string& uninstaller) { return Quoted(uninstaller) + " " + RemoveSwitch; }

// The product's key with " (number)" from the second on, shortened before the number.
std::string NumberedKey(const std::string& displayName, unsigned number) {
    const std::string suffix = number < 2 ? "" : " (" + std::to_string(number) + ")";
    return UninstallKey(displayName).substr(0, LongestKey - suffix.size()) + suffix;
}

// The text values of an entry, in the order RegisterProduct writes them, then its numbers.
constexpr const char* EntryTextNames[] = {"DisplayName",          "DisplayVersion",  "Publisher",   "UninstallString",
                                          "QuietUninstallString", "InstallLocation", "DisplayIcon", "InstallDate"};
constexpr const char* EntryNumberNames[] = {"NoModify", "NoRepair", "EstimatedSize"};

bool IsFreeFor(const std::string& key, const std::string& uninstaller) {
    return OwnerOf(key, uninstaller) != EntryOwner::Another;
}

}  // namespace

// A character of another alphabet is one '_' in UTF-8 too, as it was in the single-byte code
// pages of earlier versions: an update that finds no key in an earlier record names the same.
std::string UninstallKey(const std::string& displayName) {
    const bool utf8 = sys::AnsiIsUtf8();
    std::string key;
    for (std::size_t at = 0; at < displayName.size() && key.size() < LongestKey; ++at) {
        const auto byte = static_cast<unsigned char>(displayName[at]);
        if (utf8 && byte >= 0x80 && byte < 0xC0) continue;  // the rest of the character
        key += IsKeyCharacter(displayName[at]) ? displayName[at] : '_';
    }
    return key;
}

std::string UninstallKeyPath(const std::string& key) { return std::string(UninstallKeys) + key; }

std::string RecordedKey(const std::string& recordedKey, const std::string& displayName) {
    const bool made = !recordedKey.empty() && recordedKey.size() <= LongestKey &&
                      std::all_of(recordedKey.begin(), recordedKey.end(), IsKeyCharacter);
    return made ? recordedKey : UninstallKey(displayName);
}

std::string StartedUninstaller(const std::string& command) {
    const auto end = command.find('"', 1);
    if (!command.starts_with('"') || end == std::string::npos) return {};
    const std::string started = command.substr(1, end - 1);
    return SameText(command, RemovalCommand(started)) ? started : std::string{};
}

EntryOwner OwnerOf(const std::string& key, const std::string& uninstaller) {
    const std::unique_ptr<sys::Registry> registry = sys::Registry::Create();
    registry->SetRootKey(sys::RegistryRoot::CurrentUser);
    if (!registry->OpenKeyReadOnly(UninstallKeyPath(key))) return EntryOwner::Nobody;
    try {
        const std::string command = registry->ReadString("UninstallString");
        if (SameText(command, RemovalCommand(uninstaller))) return EntryOwner::ThisInstallation;
        // Only one of our uninstallers on a local path counts as gone: another vendor's, or one on
        // a share that is offline now, lists an installation still.
        const std::string started = StartedUninstaller(command);
        const bool ours = IsUninstallerName(started) && !started.starts_with("\\\\");
        return ours && sys::FileGetAttr(started) == -1 ? EntryOwner::Abandoned : EntryOwner::Another;
    } catch (const RegistryError&) {
        return EntryOwner::Another;  // no UninstallString, or not a string: not ours to take
    }
}

std::string ChooseUninstallKey(const std::string& displayName, const std::string& uninstaller,
                               const std::string& recordedKey) {
    const std::string earlier = RecordedKey(recordedKey, displayName);
    if (IsFreeFor(earlier, uninstaller)) return earlier;
    for (unsigned number = 1;; ++number) {
        const std::string key = NumberedKey(displayName, number);
        if (IsFreeFor(key, uninstaller)) return key;
    }
}

void RegisterProduct(const Registration& registration) {
    const std::string key = UninstallKeyPath(registration.key);
    const std::string removal = RemovalCommand(registration.uninstaller);
    const std::string strings[] = {
        DisplayName(registration.product.displayName),
        registration.product.version,
        registration.product.publisher,
        removal,
        removal + " /unattended",
        registration.rootDirectory,
        registration.uninstaller + ",0",
        registration.installDate,
    };
    static_assert(std::size(strings) == std::size(EntryTextNames));
    bool written = true;
    for (std::size_t i = 0; i < std::size(strings); ++i) {
        if (!strings[i].empty()) written = sys::WriteRegistryString(key, EntryTextNames[i], strings[i]) && written;
    }
    const std::uint32_t numbers[] = {1, 1, registration.estimatedKiB};
    static_assert(std::size(numbers) == std::size(EntryNumberNames));
    for (std::size_t i = 0; i < std::size(numbers); ++i)
        written = sys::WriteRegistryNumber(key, EntryNumberNames[i], numbers[i]) && written;
    if (!written) throw RegistryError("Failed to write the uninstall entry HKEY_CURRENT_USER\\" + key);
}

void UpdateEstimatedSize(const std::string& key, std::uint32_t estimatedKiB) {
    sys::WriteRegistryNumber(UninstallKeyPath(key), "EstimatedSize", estimatedKiB);
}

bool UnregisterProduct(const std::string& key) { return sys::DeleteRegistryKey(UninstallKeyPath(key)); }

std::optional<EntryValues> ReadEntryValues(const std::string& key) {
    const std::unique_ptr<sys::Registry> registry = sys::Registry::Create();
    registry->SetRootKey(sys::RegistryRoot::CurrentUser);
    if (!registry->KeyExists(UninstallKeyPath(key))) return std::nullopt;
    EntryValues values;
    for (const auto& names :
         {std::span<const char* const>(EntryTextNames), std::span<const char* const>(EntryNumberNames)}) {
        for (const char* name : names) values.emplace_back(name, sys::ReadRegistryValue(UninstallKeyPath(key), name));
    }
    return values;
}

bool RestoreEntryValues(const std::string& key, const EntryValues& values) {
    const std::string path = UninstallKeyPath(key);
    bool restored = true;
    for (const auto& [name, value] : values) {
        restored =
            (value ? sys::WriteRegistryValue(path, name, *value) : sys::DeleteRegistryValue(path, name)) && restored;
    }
    return restored;
}

}  // namespace orvo::uninstall
