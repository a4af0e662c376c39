// Native test double of the Start-menu services: renames over the double's directory tree,
// registry values set by tests, and a shell link object that logs its
// calls and keeps saved shortcuts in memory.

#include "platform/sys/Sys.h"
#include "platform/sys/SysFake.h"
#include "platform/sys/SystemFileSystem.h"
#include "util/OrvoStringUtil.h"

#include <set>

namespace orvo::sys {

namespace fake {

// Key and name are stored in lower case, so setting the same value again in other letter case
// replaces the first.
void SetRegistryValue(const std::string& key, const std::string& name, const std::string& value) {
    Current().registry[LowerCase(key)][LowerCase(name)] = {value};
}

}  // namespace fake

namespace {

// As signed numbers these are negative, which is how callers tell a failed HRESULT from success.
constexpr std::int32_t FileNotFound = static_cast<std::int32_t>(0x80070002u);  // HRESULT of ERROR_FILE_NOT_FOUND
constexpr std::int32_t InvalidName = static_cast<std::int32_t>(0x8007007Bu);   // HRESULT of ERROR_INVALID_NAME

// Strictly below: the directory itself does not count. The backslash test keeps "c:\apps" from
// passing as an entry of "c:\app", and the size test comes first so that the character it reads
// exists.
bool IsBelow(const std::string& key, const std::string& directoryKey) {
    return key.size() > directoryKey.size() && key.starts_with(directoryKey) && key[directoryKey.size()] == '\\';
}

// The key of an entry of the double's sets and maps, and of their extracted nodes.
const std::string& KeyOf(const std::string& key) { return key; }
template <typename Value>
const std::string& KeyOf(const std::pair<const std::string, Value>& entry) {
    return entry.first;
}
// An extracted node gives its key as a changeable reference, which an element still in its
// container does not.
std::string& KeyOf(std::set<std::string>::node_type& node) { return node.value(); }
// Takes the nodes of maps, whatever their value type. A set's node has value() but no key(), so it
// goes to the overload above.
template <typename Node>
    requires requires(Node& node) { node.key(); }
std::string& KeyOf(Node& node) {
    return node.key();
}

// Moves every entry at or below the key from to the key to.
template <typename Container>
void MoveKeys(Container& container, const std::string& from, const std::string& to) {
    // Keys cannot be changed in place, so entries are taken out, renamed and put back. They wait
    // here meanwhile, so the walk does not meet them under their new names.
    Container moved;
    for (auto it = container.begin(); it != container.end();) {
        const std::string& key = KeyOf(*it);
        if (key != from && !IsBelow(key, from)) {
            // The walk goes on rather than stopping here, because the matches need not be
            // neighbours: "c:\app-x" sorts between "c:\app" and "c:\app\y".
            ++it;
            continue;
        }
        // The iterator steps on before the extraction, which would otherwise take the element from
        // under it.
        auto node = container.extract(it++);
        // Moving "c:\a" to "c:\b" turns "c:\a\x" into "c:\b" plus "\x"; the entry "c:\a" itself
        // adds an empty rest.
        KeyOf(node) = to + KeyOf(node).substr(from.size());
        moved.insert(std::move(node));
    }
    // An entry whose key is already present is not merged and is lost with moved. RenameFile turns
    // down a target that exists before it gets here.
    container.merge(moved);
}

// Without a backslash the search gives npos, and adding 1 wraps to 0, so the whole key is
// returned.
std::string LastName(const std::string& key) { return key.substr(key.find_last_of('\\') + 1); }

}  // namespace

// RenameFile returns plain system error numbers, not the HRESULT form used for shortcuts: 2 here,
// 0x80070002 there.
constexpr std::uint32_t NoSuchFile = 2;       // ERROR_FILE_NOT_FOUND
constexpr std::uint32_t AccessDenied = 5;     // ERROR_ACCESS_DENIED
constexpr std::uint32_t AlreadyExists = 183;  // ERROR_ALREADY_EXISTS

std::uint32_t SystemFiles::RenameFile(const std::string& from, const std::string& to) {
    auto& state = fake::Current();
    const std::string source = fake::Key(from);
    const std::string target = fake::Key(to);
    // A missing source and a missing target directory give the same error, and both are reported
    // before a target name that is taken.
    if (FileGetAttr(from) == -1 || !state.directories.contains(fake::ParentKey(target))) return NoSuchFile;
    if (FileGetAttr(to) != -1) return AlreadyExists;
    // A test's optional hook. It is asked after the other checks and before the first change, so a
    // refused rename leaves the tree and the log of renames as they were.
    if (state.renameRefused && state.renameRefused(from, to)) return AccessDenied;
    // The tree is spread over several containers keyed by path. One left out here would go on
    // holding its entries under the old name.
    MoveKeys(state.directories, source, target);
    MoveKeys(state.files, source, target);
    MoveKeys(state.links, source, target);
    MoveKeys(state.fileData, source, target);  // a file keeps its bytes, time and attributes
    MoveKeys(state.attributes, source, target);
    state.renames.push_back(from + " > " + to);
    return 0;
}

// Returns at once and only moves the clock that Milliseconds reads, so a loop waiting for a time
// limit ends only if it pauses.
void Pause(unsigned milliseconds) { fake::Current().paused += milliseconds; }

// The double's time passes only by its pauses.
std::uint64_t Milliseconds() { return fake::Current().paused; }

void SystemFiles::NotifyDirectoryChanged(const std::string& directory) {
    fake::Current().notifications.push_back(directory);
}

std::string SpecialFolderPath(SpecialFolder folder) {
    const auto& folders = fake::Current().specialFolders;
    const auto found = folders.find(folder);
    // A folder no test has set gives an empty path.
    return found == folders.end() ? std::string{} : found->second;
}

namespace {

// Properties live in link_, and Save and Load copy them to and from the shared state, so a
// shortcut outlives the object that saved it. Tests can check the order of calls in the log and
// plan a failure for a call by its name.
class FakeShellLinkObject final : public ShellLinkObject {
public:
    ~FakeShellLinkObject() override {
        // Logged before "Release", and only if the interface is still held, so an earlier explicit
        // release does not show up twice.
        ReleasePersistFile();
        Log("Release");
    }

    std::int32_t QueryPersistFile() override {
        const std::int32_t result = Call("QueryPersistFile");
        persistFile_ = result >= 0;
        return result;
    }
    void ReleasePersistFile() override {
        if (persistFile_) Log("ReleasePersistFile");
        persistFile_ = false;
    }
    std::int32_t SetPath(const std::string& path) override { return Set("SetPath", link_.path, path); }
    std::int32_t SetArguments(const std::string& arguments) override {
        return Set("SetArguments", link_.arguments, arguments);
    }
    std::int32_t SetDescription(const std::string& description) override {
        return Set("SetDescription", link_.description, description);
    }
    std::int32_t SetWorkingDirectory(const std::string& directory) override {
        return Set("SetWorkingDirectory", link_.workingDirectory, directory);
    }
    std::int32_t SetIconLocation(const std::string& file, int index) override {
        link_.iconIndex = index;
        return Set("SetIconLocation", link_.iconFile, file);
    }
    std::int32_t SetShowCmd(int showCommand) override {
        link_.showCommand = showCommand;
        return Call("SetShowCmd " + std::to_string(showCommand));
    }
    std::int32_t SetHotkey(std::uint16_t hotKey) override {
        link_.hotKey = hotKey;
        return Call("SetHotkey " + std::to_string(hotKey));
    }
    std::int32_t Resolve(std::uint32_t flags) override { return Call("Resolve " + std::to_string(flags)); }

    // A file is saved only into an existing directory, under a name the file system takes.
    std::int32_t Save(const std::string& fileName, bool remember) override {
        const std::int32_t result = Call("Save " + fileName + (remember ? " remember" : ""));
        // A planned failure returns before any state changes: the call is in the log, but no file
        // appears.
        if (result < 0) return result;
        auto& state = fake::Current();
        const std::string key = fake::Key(fileName);
        if (fileName.empty() || LastName(key).find('"') != std::string::npos) return InvalidName;
        if (!state.directories.contains(fake::ParentKey(key))) return FileNotFound;
        state.files.insert(key);
        // Stored as a copy: setters called later do not reach the saved shortcut until the next
        // Save, which replaces it.
        state.links[key] = link_;
        return 0;
    }
    std::int32_t Load(const std::string& fileName, std::uint32_t mode) override {
        const std::int32_t result = Call("Load " + fileName + " " + std::to_string(mode));
        if (result < 0) return result;
        // Looks among the saved links, not the files, so a file that exists but was not saved as a
        // shortcut is not found.
        const auto found = fake::Current().links.find(fake::Key(fileName));
        if (found == fake::Current().links.end()) return FileNotFound;
        link_ = found->second;
        return 0;
    }

    // Static and public because CreateShellLink logs "Create" before there is an object.
    static void Log(const std::string& call) { fake::Current().shellLinkCalls.push_back(call); }

private:
    // Logs the call; its result is the failure planned for the call's name, or success.
    static std::int32_t Call(const std::string& call) {
        Log(call);
        const auto& failures = fake::Current().shellLinkFailures;
        // The name is the text up to the first blank: "SetShowCmd 7" looks up "SetShowCmd".
        // Without a blank the whole call is the name. The plan is not used up, so it fails later
        // calls too.
        const auto planned = failures.find(call.substr(0, call.find(' ')));
        return planned == failures.end() ? 0 : planned->second;
    }
    static std::int32_t Set(const std::string& name, std::string& field, const std::string& value) {
        // The field is set before the call's result is known, so it changes even when a failure is
        // planned.
        field = value;
        return Call(name + " " + value);
    }

    fake::SavedLink link_;
    bool persistFile_ = false;
};

}  // namespace

std::unique_ptr<ShellLinkObject> SystemFiles::CreateShellLink(std::int32_t& result) {
    FakeShellLinkObject::Log("Create");
    const auto& failures = fake::Current().shellLinkFailures;
    const auto planned = failures.find("Create");
    result = planned == failures.end() ? 0 : planned->second;
    // With no object made, the log shows "Create" without a matching "Release".
    if (result < 0) return nullptr;
    return std::make_unique<FakeShellLinkObject>();
}

}  // namespace orvo::sys
