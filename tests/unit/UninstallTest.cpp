// The uninstaller on the OS double: the record a run leaves, from its first command, and a
// removal by that record, with what it must keep. Windows' own clients of the entry and the
// removal of the uninstaller itself are tested end to end under Wine.

#include <algorithm>
#include <map>
#include <optional>

#include "ScriptTestSupport.h"
#include "platform/Errors.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/RecordingFileSystem.h"
#include "platform/sys/SysFake.h"
#include "script/ExitCodes.h"
#include "script/Rollback.h"
#include "uninstall/InstallationRecorder.h"
#include "uninstall/UninstallRecord.h"
#include "uninstall/UninstallRun.h"
#include "util/CopyJournal.h"
#include "util/DosStamp.h"
#include "util/KeptAside.h"
#include "util/OrvoStringUtil.h"
#include "util/ShortcutWriter.h"

namespace orvo::test {
namespace {

namespace fake = sys::fake;
using uninstall::ParseRecord;

constexpr sys::FileTime Year2020 = 132223104000000000;  // 1 January 2020
constexpr sys::FileTime Hour = 36000000000;
const std::string ShellFolders = "hkcu\\software\\microsoft\\windows\\currentversion\\explorer\\shell folders";
const std::string EntryKeys = "hkcu\\software\\microsoft\\windows\\currentversion\\uninstall\\";
const std::string EntryKey = EntryKeys + "orvo notes";
const std::string Root = "C:\\Apps\\Orvo Notes\\";
const std::string UninstallerPath = "C:\\Apps\\Orvo Notes\\uninstall.exe";
const std::string Record = "C:\\Apps\\Orvo Notes\\uninstall-record.txt";

// The demo installation in short: a directory with a parent that is not there yet, two
// files, one of them over a file that stood there, one into the Windows directory, a group
// with a shortcut, and the uninstaller last.
const std::string Installation =
    "<create directory -NoAsk>\r\nC:\\Apps\\Orvo Notes\\Docs\r\n"
    "<set target root directory>\r\nC:\\Apps\\Orvo Notes\r\n"
    "<copy files>\r\nnotes.exe, notes.exe\r\nreadme.txt, readme.txt\r\n"
    "<create subdirectory>\r\nDocs\r\n"
    "<copy files>\r\nmanual.txt, manual.txt\r\n"
    "<copy files -windir>\r\norvo.ini, orvo.ini\r\n"
    "<create program group -NoAsk>\r\nOrvo Notes\r\n"
    "<create program items>\r\n\"notes.exe\", Orvo Notes\r\n"
    "<create uninstaller>\r\nOrvo Notes\r\n1.0\r\nOrvo Software\r\n"
    "<end>\r\n";
// One file, notes.exe, into the same root.
const std::string NotesOnly =
    "<create directory -NoAsk>\r\nC:\\Apps\\Orvo Notes\r\n<copy files>\r\nnotes.exe, notes.exe\r\n"
    "<create uninstaller>\r\nOrvo Notes\r\n<end>\r\n";

std::string Hex8(std::uint32_t value) {
    char text[9];
    std::snprintf(text, sizeof text, "%08X", value);
    return text;
}

class UninstallerTest : public ScriptTest {
protected:
    void SetUp() override {
        ScriptTest::SetUp();
        ShortcutWriter.Reset();
        for (const char* directory :
             {"c:\\users", "c:\\users\\orvo", "c:\\users\\orvo\\temp", "c:\\disk", "c:\\windows",
              "c:\\windows\\system32", "c:\\start", "c:\\start\\programs", "c:\\orvo"}) {
            fake::Current().directories.insert(directory);
        }
        fake::SetRegistryValue(ShellFolders, "Programs", "C:\\Start\\Programs");
        for (const char* name : {"notes.exe", "readme.txt", "manual.txt", "orvo.ini"}) {
            fake::AddFile(std::string("C:\\Disk\\") + name, std::string(name) + " as shipped", Year2020);
        }
        fake::AddFile("C:\\Orvo\\orvo-install.exe", "the installer", Year2020);
        script.SourceDir = "C:\\Disk\\";
        NewRun();
    }
    // Each installation is a process of its own, with its own recorder.
    void NewRun() {
        recorder.emplace(&installLog);
        script.Events = &*recorder;
        script.Uninstaller = &*recorder;
    }
    void Install(const std::string& lines = Installation) {
        NewRun();
        EXPECT_EQ(LoadAndRun(lines), ReadEndCommand);
        recorder.reset();  // the installation's process ends
    }
    static std::string Text(const std::string& path) {
        const auto* data = fake::FindFileData(path);
        return data ? data->bytes : "<missing>";
    }
    static bool Exists(const std::string& path) { return sys::FileGetAttr(path) != -1; }
    int Remove(bool unattended = false) {
        return uninstall::RemoveInstallationOf(UninstallerPath, {app, nullptr, unattended});
    }
    static std::string Value(const std::string& name) { return fake::Current().registry[EntryKey][name].data; }
    // The record's paths, as a removal reads them.
    std::vector<std::string> RecordedPaths() {
        std::vector<std::string> paths;
        for (const RunEvent& entry : ParseRecord(Text(Record), Root, error).entries) paths.push_back(entry.path);
        return paths;
    }

    RecordedLog installLog;
    // A small product: its directory, one file from the disk, and the uninstaller.
    static std::string Product(const std::string& name, const std::string& root, const std::string& file) {
        return "<create directory -NoAsk>\r\n" + root + "\r\n<copy files>\r\n" + file + ", " + file +
               "\r\n<create uninstaller>\r\n" + name + "\r\n<end>\r\n";
    }
    // Both steps of an unattended removal: the uninstaller's, and its temporary copy's.
    int RemoveCompletely(const std::string& uninstaller, EventLog* log = nullptr) {
        const int code = uninstall::RemoveInstallationOf(uninstaller, {app, log, true});
        if (code == ExitDone) {
            EXPECT_EQ(uninstall::FinishRemoval(uninstaller, 4242), ExitDone);
        }
        return code;
    }
    // Every entry's key (in lower case) with the uninstaller it starts.
    static std::map<std::string, std::string> Entries() {
        std::map<std::string, std::string> entries;
        for (auto& [key, values] : fake::Current().registry) {
            if (key.starts_with(EntryKeys)) entries[key.substr(EntryKeys.size())] = values["uninstallstring"].data;
        }
        return entries;
    }
    static std::string Starts(const std::string& uninstaller) { return "\"" + uninstaller + "\" /uninstall"; }

    std::optional<uninstall::InstallationRecorder> recorder;
    std::string error;
};

// Below the root, relative to it: the record names what lies beside it wherever it is moved.
TEST_F(UninstallerTest, TheRecordNamesWhatTheRunCreatedFromItsFirstCommand) {
    fake::Current().directories.insert("c:\\apps");
    Install();
    std::vector<std::string> lines;
    const std::string text = Text(Record);
    for (std::size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    const std::string stamp = Hex8(UtcDosStamp(Year2020)) + "Z";  // the source's time, in UTC
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "Orvo-Install uninstall record",
                         "product Orvo Notes",
                         "version 1.0",
                         "publisher Orvo Software",
                         "key Orvo Notes",
                         "directory .\\",  // C:\Apps was there
                         "directory .\\Docs\\",
                         "file 20 " + stamp + " new .\\notes.exe",
                         "file 21 " + stamp + " new .\\readme.txt",
                         "file 21 " + stamp + " new .\\Docs\\manual.txt",
                         "file 19 " + stamp + " new C:\\WINDOWS\\orvo.ini",
                         "group C:\\Start\\Programs\\Orvo Notes\\",
                         "shortcut 0 00210000Z new C:\\Start\\Programs\\Orvo Notes\\Orvo Notes.lnk",
                     }));
    EXPECT_EQ(RecordedPaths()[2], "C:\\Apps\\Orvo Notes\\notes.exe");
    EXPECT_EQ(Text(UninstallerPath), "the installer");
}

TEST_F(UninstallerTest, TheProductIsRegisteredUnderItsNameForThisUser) {
    fake::Current().directories.insert("c:\\apps");
    Install();
    EXPECT_EQ(Value("displayname"), "Orvo Notes");
    EXPECT_EQ(Value("displayversion"), "1.0");
    EXPECT_EQ(Value("publisher"), "Orvo Software");
    EXPECT_EQ(Value("uninstallstring"), "\"" + UninstallerPath + "\" /uninstall");
    EXPECT_EQ(Value("quietuninstallstring"), "\"" + UninstallerPath + "\" /uninstall /unattended");
    EXPECT_EQ(Value("installlocation"), "C:\\Apps\\Orvo Notes\\");
    EXPECT_EQ(Value("displayicon"), UninstallerPath + ",0");
    EXPECT_EQ(Value("installdate"), "20261217");
    EXPECT_EQ(Value("nomodify"), "1");
    EXPECT_FALSE(fake::Current().registry[EntryKey]["nomodify"].isString);
    EXPECT_EQ(Value("estimatedsize"), "1");  // 81 bytes, rounded up to a KiB
    EXPECT_EQ(ParseRecord(Text(Record), Root, error).key, "Orvo Notes");
    EXPECT_EQ(error, "");
}

// Files that stand where the uninstaller or its record would go and are not this product's
// stay as they are, through the installation and the removal; the uninstaller takes the first
// free name. A record of the product itself is installed over.
TEST_F(UninstallerTest, TheUninstallerTakesAFreeNameAndWritesOverNoFileItDidNotCreate) {
    const std::string toolA = "Orvo-Install uninstall record\r\nproduct Tool A\r\n";
    const std::string notesBefore = "Orvo-Install uninstall record\r\nproduct Orvo Notes\r\n";
    const struct {
        std::map<std::string, std::string> standing;
        std::string uninstaller;
    } cases[] = {
        {{}, "uninstall.exe"},
        {{{"uninstall.exe", "MZ the user's own"}}, "uninstall1.exe"},
        {{{"UNINSTALL-RECORD.TXT", "my notes"}}, "uninstall1.exe"},
        {{{"uninstall.exe", "MZ the user's"}, {"uninstall1-record.txt", "my notes"}}, "uninstall2.exe"},
        {{{"uninstall.exe", "the installer"}, {"uninstall-record.txt", toolA}}, "uninstall1.exe"},
        {{{"uninstall-record.txt", toolA}, {"uninstall3-record.txt", notesBefore}}, "uninstall3.exe"},
    };
    fake::Current().directories.insert("c:\\apps");
    for (const auto& c : cases) {
        const std::string root = "C:\\Apps\\Orvo Notes\\";
        fake::Current().directories.insert("c:\\apps\\orvo notes");
        for (const auto& [name, text] : c.standing) fake::AddFile(root + name, text, Year2020);
        Install(Product("Orvo Notes", root, "notes.exe"));
        const std::string uninstaller = root + c.uninstaller;
        EXPECT_EQ(Text(uninstaller), "the installer") << c.uninstaller;
        EXPECT_EQ(Value("uninstallstring"), Starts(uninstaller));
        EXPECT_EQ(RemoveCompletely(uninstaller), ExitDone) << c.uninstaller;
        EXPECT_FALSE(Exists(uninstaller)) << c.uninstaller;
        EXPECT_FALSE(Exists(root + "notes.exe")) << c.uninstaller;
        for (const auto& [name, text] : c.standing) {
            if (text != notesBefore) {
                EXPECT_EQ(Text(root + name), text) << c.uninstaller << " " << name;
            }
        }
        EXPECT_TRUE(Entries().empty()) << c.uninstaller;
        fake::Reset();
        SetUp();
    }
}

// A run that ends early after "create uninstaller", and is undone: a first installation's
// uninstaller, record and entry go with it; a second one leaves the earlier record and entry
// as they were.
TEST_F(UninstallerTest, AnUndoneRunLeavesTheEntryAndTheRecordAsBefore) {
    fake::Current().directories.insert("c:\\apps");
    const std::string root = "C:\\Apps\\Orvo Notes\\";
    const auto runUndone = [&] {
        NewRun();
        const RunHistory history(script);
        const KeptAside keeper;
        script.Unattended = true;
        Load("<create directory -NoAsk>\r\n" + root + "\r\n<copy files>\r\nnotes.exe, notes.exe\r\n" +
             "<create uninstaller>\r\nOrvo Notes\r\n2.0\r\nOrvo Software\r\n<deltree>\r\nC:\\\r\n");
        std::string abortText;
        EXPECT_THROW(script.Run(abortText), InOutError) << "a drive root is never deleted";
        UndoIfUnfinished(script, app, history.Events(), ExitScriptError);
        recorder.reset();
    };
    runUndone();
    EXPECT_TRUE(Entries().empty());
    EXPECT_FALSE(Exists("c:\\apps\\orvo notes")) << "the directory went, with the uninstaller and its record";

    // The first installation names no version and no publisher; the undone run's larger file
    // had raised the estimated size. An earlier version of the installer wrote no NoRepair, its
    // size differently, and another uninstaller.
    Install("<create directory -NoAsk>\r\n" + root + "\r\n<copy files>\r\nmanual.txt, manual.txt\r\n" +
            "<create uninstaller>\r\nOrvo Notes\r\n<end>\r\n");
    fake::Current().registry[EntryKey].erase("norepair");
    fake::Current().registry[EntryKey]["estimatedsize"].data = "77";
    fake::AddFile(root + "uninstall.exe", "the uninstaller of version 1", Year2020);
    fake::AddFile("C:\\Disk\\notes.exe", std::string(5000, 'n'), Year2020);
    const std::string record = Text(root + "uninstall-record.txt");
    sys::FoundFile recordBefore, recordAfter;
    ASSERT_TRUE(sys::FindFile(root + "uninstall-record.txt", recordBefore));
    const auto entry = fake::Current().registry[EntryKey];
    runUndone();
    EXPECT_EQ(Text(root + "uninstall-record.txt"), record);
    ASSERT_TRUE(sys::FindFile(root + "uninstall-record.txt", recordAfter));
    EXPECT_EQ(recordAfter.lastWrite, recordBefore.lastWrite);
    EXPECT_EQ(Text(root + "uninstall.exe"), "the uninstaller of version 1");
    EXPECT_EQ(fake::Current().registry[EntryKey], entry);
    EXPECT_FALSE(fake::Current().registry[EntryKey].contains("displayversion"));
    EXPECT_FALSE(fake::Current().registry[EntryKey].contains("norepair"));
    EXPECT_EQ(Value("estimatedsize"), "77");
    EXPECT_FALSE(Exists(root + "notes.exe"));
    EXPECT_EQ(Text(root + "manual.txt"), "manual.txt as shipped");
}

// The entry cannot be written after the uninstaller and its record were: the run is undone, and
// they go with it, as when the command had finished.
TEST_F(UninstallerTest, AnUninstallerMadeHalfWayGoesWithTheUndoneRun) {
    fake::Current().directories.insert("c:\\apps");
    NewRun();
    const RunHistory history(script);
    const KeptAside keeper;
    script.Unattended = true;
    fake::Current().registryRefused = true;
    Load(NotesOnly);
    std::string abortText;
    EXPECT_THROW(script.Run(abortText), RegistryError);
    fake::Current().registryRefused = false;
    EXPECT_TRUE(Exists(UninstallerPath) && Exists(Record)) << "made before the entry failed";
    UndoIfUnfinished(script, app, history.Events(), ExitScriptError);
    recorder.reset();
    EXPECT_FALSE(Exists(UninstallerPath));
    EXPECT_FALSE(Exists(Record));
    EXPECT_FALSE(sys::DirectoryExists(Root)) << "the directory went with everything in it";
    EXPECT_TRUE(Entries().empty());
}

// One product in two directories: two entries, each removal takes its own.
TEST_F(UninstallerTest, EachInstallationOfAProductHasAnEntryOfItsOwn) {
    fake::Current().directories.insert("c:\\apps");
    const std::string first = "C:\\Apps\\App\\";
    const std::string second = "C:\\Apps\\App2\\";
    Install(Product("Orvo Notes", first, "notes.exe"));
    Install(Product("Orvo Notes", second, "readme.txt"));
    Install(Product("Orvo Notes", first, "manual.txt"));  // the first again: the same entry
    const std::map<std::string, std::string> both{{"orvo notes", Starts(first + "uninstall.exe")},
                                                  {"orvo notes (2)", Starts(second + "uninstall.exe")}};
    EXPECT_EQ(Entries(), both);
    EXPECT_EQ(fake::Current().registry[EntryKey + " (2)"]["displayname"].data, "Orvo Notes");
    EXPECT_EQ(fake::Current().registry[EntryKey + " (2)"]["installlocation"].data, second);

    EXPECT_EQ(RemoveCompletely(first + "uninstall.exe"), ExitDone);
    EXPECT_EQ(Entries(), (std::map<std::string, std::string>{{"orvo notes (2)", Starts(second + "uninstall.exe")}}));
    EXPECT_EQ(Text(second + "readme.txt"), "readme.txt as shipped");
    // Installed in the second directory again, it keeps its key; the first takes the name again.
    Install(Product("Orvo Notes", second, "readme.txt"));
    Install(Product("Orvo Notes", first, "notes.exe"));
    EXPECT_EQ(Entries(), both);
    EXPECT_EQ(RemoveCompletely(second + "uninstall.exe"), ExitDone);
    EXPECT_EQ(Entries(), (std::map<std::string, std::string>{{"orvo notes", Starts(first + "uninstall.exe")}}));
}

// An earlier version named the entry after the product alone, so a second installation of it
// elsewhere took the key over: the first one's removal leaves that entry while its uninstaller is
// there. An entry whose uninstaller is gone (this installation's folder was moved since it was
// installed, so the entry names its earlier place) lists nothing any more, and goes.
// An entry that starts another vendor's uninstaller, or one on a share, counts as gone only when
// it is one of ours on a local path.
TEST_F(UninstallerTest, ARemovalLeavesAnEntryThatStartsAnotherLiveUninstaller) {
    fake::Current().directories.insert("c:\\apps");
    const std::string path = "HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Orvo Notes";
    const std::string kept = "entry kept: " + path + " (it lists another installation)";
    const struct {
        std::string other;
        bool otherIsThere;
        std::string told;
    } cases[] = {{"C:\\Apps\\App2\\uninstall.exe", true, kept},
                 {"C:\\Apps\\App2\\uninstall.exe", false, "entry removed: " + path},
                 {"C:\\Apps\\App2\\uninstall3.exe", false, "entry removed: " + path},
                 {"C:\\Apps\\App2\\uninst.exe", false, kept},
                 {"\\\\fileserver\\apps\\uninstall.exe", false, kept}};
    for (const auto& c : cases) {
        const std::string& other = c.other;
        Install();
        fake::AddFile(Record, "Orvo-Install uninstall record\r\nproduct Orvo Notes\r\n", Year2020);
        fake::SetRegistryValue(EntryKey, "UninstallString", Starts(other));
        if (c.otherIsThere) fake::AddFile(other, "another installation's uninstaller", Year2020);
        RecordedLog log;
        EXPECT_EQ(RemoveCompletely(UninstallerPath, &log), ExitDone);
        EXPECT_EQ(fake::Current().registry.contains(EntryKey), c.told == kept) << other;
        EXPECT_NE(std::find(log.lines.begin(), log.lines.end(), c.told), log.lines.end()) << c.told;
        fake::Current().registry.erase(EntryKey);
        sys::DeleteFileA(other);
    }
}

// A key line that names no key we make (edited, say) counts as none: the product's own key
// goes, and the key it names stays even when it starts this uninstaller.
TEST_F(UninstallerTest, ARecordsKeyLineThatIsNoKeyOfOursNamesTheProductsKey) {
    fake::Current().directories.insert("c:\\apps");
    for (const std::string& edited :
         std::vector<std::string>{"Run\\Orvo Notes", "Orvo Notes\\..", "", std::string(209, 'k')}) {
        Install();
        const std::string key = LowerCase(EntryKeys + edited);
        fake::SetRegistryValue(key, "UninstallString", Starts(UninstallerPath));
        fake::AddFile(Record, "Orvo-Install uninstall record\r\nproduct Orvo Notes\r\nkey " + edited + "\r\n",
                      Year2020);
        EXPECT_EQ(RemoveCompletely(UninstallerPath), ExitDone) << edited;
        EXPECT_TRUE(fake::Current().registry.contains(key)) << edited;
        EXPECT_FALSE(fake::Current().registry.contains(EntryKey)) << edited;
        fake::Current().registry.erase(key);
    }
}

// Two products in one directory: each has its uninstaller, record and entry, and its removal
// takes its own files and entry only.
TEST_F(UninstallerTest, TwoProductsInOneDirectoryAreRemovedOneByOne) {
    fake::Current().directories.insert("c:\\apps");
    const std::string root = "C:\\Apps\\Tools\\";
    Install(Product("Tool A", root, "notes.exe"));
    Install(Product("Tool B", root, "readme.txt"));
    EXPECT_EQ(Entries(), (std::map<std::string, std::string>{{"tool a", Starts(root + "uninstall.exe")},
                                                             {"tool b", Starts(root + "uninstall1.exe")}}));
    EXPECT_EQ(RemoveCompletely(root + "uninstall1.exe"), ExitDone);
    EXPECT_FALSE(Exists(root + "readme.txt"));
    for (const char* kept : {"notes.exe", "uninstall.exe", "uninstall-record.txt"}) {
        EXPECT_TRUE(Exists(root + kept)) << kept;
    }
    EXPECT_EQ(Entries(), (std::map<std::string, std::string>{{"tool a", Starts(root + "uninstall.exe")}}));
    EXPECT_EQ(RemoveCompletely(root + "uninstall.exe"), ExitDone);
    EXPECT_FALSE(sys::DirectoryExists(root));
    EXPECT_TRUE(Entries().empty());
}

// Two products install shared.dll into one folder, the second a newer one over the first's:
// whichever is removed first leaves it, and the folder, to the other, whose removal then takes
// them. A file of the user's that stood there before both stays, and so does one the user changed.
TEST_F(UninstallerTest, TheLastRemovalOfAFileThatInstallationsShareTakesIt) {
    fake::Current().directories.insert("c:\\apps");
    const std::string root = "C:\\Apps\\Tools\\";
    const std::string shared = root + "shared.dll";
    const struct {
        bool firstGoesFirst;
        bool usersBefore;
        bool changedSince;
    } cases[] = {{true, false, false}, {false, false, false}, {true, true, false}, {false, true, false},
                 {true, false, true},  {false, false, true}};
    for (const auto& c : cases) {
        if (c.usersBefore) {
            fake::Current().directories.insert("c:\\apps\\tools");
            fake::AddFile(shared, "the user's own", 0);
        }
        fake::AddFile("C:\\Disk\\shared.dll", "shared.dll 1", Year2020);
        Install(Product("Tool A", root, "shared.dll"));
        fake::AddFile("C:\\Disk\\shared.dll", "shared.dll 2", Year2020 + Hour);
        Install(Product("Tool B", root, "shared.dll"));
        if (c.changedSince) fake::AddFile(shared, "changed by the user", Year2020 + 2 * Hour);
        const std::string first = root + "uninstall.exe", second = root + "uninstall1.exe";
        EXPECT_EQ(RemoveCompletely(c.firstGoesFirst ? first : second), ExitDone);
        EXPECT_TRUE(Exists(shared)) << "the other installation has it";
        EXPECT_EQ(RemoveCompletely(c.firstGoesFirst ? second : first), ExitDone);
        EXPECT_EQ(Exists(shared), c.usersBefore || c.changedSince)
            << c.firstGoesFirst << c.usersBefore << c.changedSince;
        // The first installation created the folder; the last removal takes it with the file.
        EXPECT_EQ(sys::DirectoryExists(root), c.usersBefore || c.changedSince)
            << c.firstGoesFirst << c.usersBefore << c.changedSince;
        EXPECT_TRUE(Entries().empty());
        sys::DeleteFileA(shared);
        std::uint32_t ignored = 0;
        sys::RemoveDirectoryA(root, ignored);
    }
}

std::string Repeated(const std::string& text, std::size_t times) {
    std::string repeated;
    while (times-- > 0) repeated += text;
    return repeated;
}

// A key's name within what the registry takes (Wine's ANSI calls take a key's path of 260
// characters), numbered ones too; the display name whole up to what Windows lists.
TEST_F(UninstallerTest, ALongNameMakesAShortenedKeyAndAWholeDisplayName) {
    const struct {
        std::string name;
        std::string key;
        std::string displayName;
    } cases[] = {
        {std::string(250, 'n'), std::string(208, 'n'), std::string(250, 'n')},
        {std::string(300, 'n'), std::string(208, 'n'), std::string(259, 'n')},
        {"Orvo: " + std::string(300, 'n'), "orvo_ " + std::string(202, 'n'), "Orvo: " + std::string(253, 'n')},
        // A character of another alphabet is one '_' of the key; the display name keeps whole ones.
        {Repeated("\xD0\x94", 300), std::string(208, '_'), Repeated("\xD0\x94", 259)},
        {Repeated("\xF0\x9F\x93\x9D", 300), std::string(208, '_'), Repeated("\xF0\x9F\x93\x9D", 129)},
        {"Caf\xC3\xA9 \xF0\x9F\x93\x9D", "caf_ _", "Caf\xC3\xA9 \xF0\x9F\x93\x9D"},
    };
    fake::Current().directories.insert("c:\\apps");
    for (const auto& c : cases) {
        for (const char* root : {"C:\\Apps\\One\\", "C:\\Apps\\Two\\"}) Install(Product(c.name, root, "notes.exe"));
        const std::string second = c.key.substr(0, std::min<std::size_t>(c.key.size(), 208 - 4)) + " (2)";
        EXPECT_EQ(Entries(), (std::map<std::string, std::string>{{c.key, Starts("C:\\Apps\\One\\uninstall.exe")},
                                                                 {second, Starts("C:\\Apps\\Two\\uninstall.exe")}}));
        EXPECT_EQ(fake::Current().registry[EntryKeys + second]["displayname"].data, c.displayName);
        for (const char* root : {"C:\\Apps\\One\\", "C:\\Apps\\Two\\"}) {
            EXPECT_EQ(RemoveCompletely(std::string(root) + "uninstall.exe"), ExitDone) << root;
        }
        EXPECT_TRUE(Entries().empty());
    }
}

TEST_F(UninstallerTest, WithoutARootDirectoryOrANameTheScriptEnds) {
    for (const char* lines : {"<create uninstaller>\r\nOrvo Notes\r\n",
                              "<set target root directory>\r\nC:\\Orvo\r\n<create uninstaller>\r\n<end>\r\n"}) {
        Load(lines);
        std::string abortText;
        EXPECT_THROW(script.Run(abortText), ScriptError) << lines;
    }
    EXPECT_FALSE(Exists("C:\\Orvo\\uninstall.exe"));
}

TEST_F(UninstallerTest, RemovalTakesWhatTheInstallationLeftAndKeepsWhatIsNotItsOwn) {
    fake::Current().directories.insert("c:\\apps");
    Install();
    // The user changed the manual; a file beside them is someone else's.
    fake::AddFile("C:\\Apps\\Orvo Notes\\Docs\\manual.txt", "my notes", Year2020);
    fake::AddFile("C:\\Apps\\Orvo Notes\\mine.txt", "mine", Year2020);
    EXPECT_EQ(Remove(), ExitDone);
    EXPECT_EQ(app.messages.front(), "Do you want to completely remove Orvo Notes and all of its components?");
    for (const char* gone :
         {"C:\\Apps\\Orvo Notes\\notes.exe", "C:\\Apps\\Orvo Notes\\readme.txt", "C:\\Start\\Programs\\Orvo Notes"}) {
        EXPECT_FALSE(Exists(gone)) << gone;
    }
    for (const char* kept : {"C:\\Apps\\Orvo Notes\\Docs\\manual.txt", "C:\\Apps\\Orvo Notes\\mine.txt",
                             "C:\\WINDOWS\\orvo.ini", "C:\\Apps", "C:\\Start\\Programs"}) {
        EXPECT_TRUE(Exists(kept)) << kept;
    }
    EXPECT_FALSE(fake::Current().registry.contains(EntryKey));
    const std::string& said = app.messages.back();
    EXPECT_NE(said.find("Orvo Notes was removed."), std::string::npos) << said;
    EXPECT_NE(said.find("manual.txt: changed since it was installed"), std::string::npos) << said;
    EXPECT_NE(said.find("orvo.ini: in the Windows or system directory"), std::string::npos) << said;
    // The copy that removes the uninstaller was started from the temporary directory.
    ASSERT_EQ(fake::Current().started.size(), 1u);
    EXPECT_EQ(fake::Current().started[0],
              "\"C:\\users\\orvo\\Temp\\orvo-uninstall-4242\\uninstall.exe\" /waitfor=4242 "
              "\"/finish-uninstall=" +
                  UninstallerPath + "\"");
}

// The installation created the root's parent as well: what the closing message names as kept
// stays, and a parent that only the root (with the uninstaller) keeps is not named, and goes.
TEST_F(UninstallerTest, TheClosingMessageNamesWhatStaysAfterTheUninstallerWent) {
    for (const bool usersFile : {false, true}) {
        Install(NotesOnly);
        if (usersFile) fake::AddFile("C:\\Apps\\mine.txt", "mine", Year2020);
        app.messages.clear();
        EXPECT_EQ(RemoveCompletely(UninstallerPath), ExitDone);
        ASSERT_FALSE(app.messages.empty());
        const bool named = app.messages.back().find("C:\\Apps\\: it holds files") != std::string::npos;
        EXPECT_EQ(named, usersFile) << app.messages.back();
        EXPECT_EQ(sys::DirectoryExists("C:\\Apps"), usersFile);
        EXPECT_FALSE(sys::DirectoryExists(Root));
        sys::DeleteFileA("C:\\Apps\\mine.txt");
    }
}

TEST_F(UninstallerTest, ADryRemovalTellsWhatItWouldRemoveAndChangesNothing) {
    fake::Current().directories.insert("c:\\apps");
    Install();
    const std::string record = Text(Record);
    const auto registry = fake::Current().registry;
    RecordedLog log;
    {
        sys::RecordingFileSystem recording(sys::SystemFileSystem());
        const sys::FileSystemChoice dry(recording);
        EXPECT_EQ(uninstall::RemoveInstallationOf(UninstallerPath, {app, &log, true, nullptr, true}), ExitDone);
    }
    const std::vector<std::string> told{
        "removed: C:\\Apps\\Orvo Notes\\notes.exe", "removed: C:\\Apps\\Orvo Notes\\Docs\\",
        "removed: C:\\Start\\Programs\\Orvo Notes\\Orvo Notes.lnk",
        "entry removed: HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\"
        "Uninstall\\Orvo Notes",
        "removed after this run: C:\\Apps\\Orvo Notes\\uninstall.exe, " + Record};
    for (const std::string& line : told) {
        EXPECT_NE(std::find(log.lines.begin(), log.lines.end(), line), log.lines.end()) << line;
    }
    EXPECT_EQ(Text(Record), record);
    EXPECT_EQ(fake::Current().registry, registry);
    EXPECT_TRUE(fake::Current().started.empty());
    for (const char* kept : {"C:\\Apps\\Orvo Notes\\notes.exe", "C:\\Apps\\Orvo Notes\\Docs",
                             "C:\\Start\\Programs\\Orvo Notes\\Orvo Notes.lnk", UninstallerPath.c_str()}) {
        EXPECT_TRUE(Exists(kept)) << kept;
    }
}

// The temporary copies' folders of earlier removals: those whose first step has ended go with
// the copy in them; anything that is not exactly such a folder stays.
TEST_F(UninstallerTest, TheNextRemovalClearsTheCopiesFoldersOfEndedRemovalsOnly) {
    const std::string temp = "C:\\users\\orvo\\Temp\\";
    const struct {
        std::string folder;
        std::vector<std::string> files;
        bool goes;
    } cases[] = {
        {"orvo-uninstall-17", {"uninstall.exe"}, true},
        {"orvo-uninstall-18", {}, true},
        {"orvo-uninstall-77", {"uninstall.exe"}, false},  // its process runs
        {"orvo-uninstall-19", {"uninstall.exe", "notes.txt"}, false},
        {"orvo-uninstall-20", {"setup.exe"}, false},
        {"orvo-uninstall-021", {"uninstall.exe"}, false},
        {"orvo-uninstall-22.old", {"uninstall.exe"}, false},
        {"orvo-uninstall-", {"uninstall.exe"}, false},
        {"orvo-uninstall-4294967296", {"uninstall.exe"}, false},  // no process id
        {"orvo-uninstall-24", {"uninstall.exe"}, false},          // a link (below)
    };
    for (const auto& c : cases) {
        fake::Current().directories.insert(fake::Key(temp + c.folder));
        for (const std::string& file : c.files) fake::AddFile(temp + c.folder + "\\" + file, "MZ", Year2020);
    }
    fake::Current().attributes[fake::Key(temp + "orvo-uninstall-24")] =
        sys::AttributeDirectory | sys::AttributeReparsePoint;
    fake::Current().runningProcesses.insert(77);
    fake::Current().directories.insert("c:\\apps");
    Install();
    EXPECT_EQ(Remove(true), ExitDone);
    for (const auto& c : cases) {
        EXPECT_EQ(sys::DirectoryExists(temp + c.folder), !c.goes) << c.folder;
        for (const std::string& file : c.files) EXPECT_EQ(Exists(temp + c.folder + "\\" + file), !c.goes) << file;
    }
    EXPECT_TRUE(Exists(temp + "orvo-uninstall-4242\\uninstall.exe"));  // this removal's copy
}

// A shortcut is kept as a file is: one that stood where the installation wrote its own, and one
// the user changed since. A record of an earlier version names a shortcut by its path alone.
TEST_F(UninstallerTest, AShortcutTheUserHadOrChangedStays) {
    const std::string link = "C:\\Start\\Programs\\Orvo Notes\\Orvo Notes.lnk";
    const std::string items = "<create program group -NoAsk>\r\nOrvo Notes\r\n<create program items>\r\n"
                              "\"notes.exe\", Orvo Notes\r\n\"notes.exe\", Notes Two\r\n";
    const std::string product = "<create directory -NoAsk>\r\nC:\\Apps\\Orvo Notes\r\n" + items +
                                "<create uninstaller>\r\nOrvo Notes\r\n<end>\r\n";
    fake::Current().directories.insert("c:\\apps");
    fake::Current().directories.insert("c:\\start\\programs\\orvo notes");
    fake::AddFile(link, "the user's own shortcut", Year2020);
    Install(product);
    fake::AddFile("C:\\Start\\Programs\\Orvo Notes\\Notes Two.lnk", "changed by the user", Year2020);
    EXPECT_EQ(Remove(true), ExitDone);
    EXPECT_TRUE(Exists(link));
    EXPECT_TRUE(Exists("C:\\Start\\Programs\\Orvo Notes\\Notes Two.lnk"));
    const std::string& said = app.messages.back();
    EXPECT_NE(said.find("Orvo Notes.lnk: it stood there before the installation"), std::string::npos) << said;
    EXPECT_NE(said.find("Notes Two.lnk: changed since it was installed"), std::string::npos) << said;

    fake::AddFile(Record, "Orvo-Install uninstall record\r\nproduct Orvo Notes\r\nshortcut " + link + "\r\n", Year2020);
    fake::AddFile(UninstallerPath, "the installer", Year2020);
    EXPECT_EQ(Remove(true), ExitDone);
    EXPECT_FALSE(Exists(link));
}

TEST_F(UninstallerTest, AFileThatStoodThereBeforeStaysAlsoAfterASecondInstallation) {
    fake::Current().directories.insert("c:\\apps");
    fake::Current().directories.insert("c:\\apps\\orvo notes");
    fake::AddFile("C:\\Apps\\Orvo Notes\\readme.txt", "someone's readme", 0);
    Install();
    fake::AddFile("C:\\Disk\\notes.exe", "notes.exe version 2", Year2020 + 10000000);
    fake::AddFile("C:\\Disk\\readme.txt", "readme.txt version 2", Year2020 + 10000000);
    Install();  // a second version over the first: the first version's files stood there
    EXPECT_EQ(Remove(true), ExitDone);
    EXPECT_FALSE(Exists("C:\\Apps\\Orvo Notes\\notes.exe"));
    EXPECT_TRUE(Exists("C:\\Apps\\Orvo Notes\\readme.txt"));
    EXPECT_TRUE(app.messages.size() == 1u &&
                app.messages[0].find("readme.txt: it stood there before") != std::string::npos);
}

// A second installation killed in the middle had moved the installed readme and a file of the
// user's aside and begun a new file: the removal puts both back first, so the readme goes as
// installed, the user's file stays, and the partial file and the scratch folder go.
TEST_F(UninstallerTest, ARemovalFirstPutsRightWhatAKilledInstallationLeft) {
    fake::Current().directories.insert("c:\\apps");
    Install();
    fake::AddFile(Root + "mine.txt", "the user's", Year2020);
    fake::Current().directories.insert(LowerCase(Root + "~orvo.tmp"));
    {
        const auto journal = CopyJournal::Start(Root + "~orvo.tmp\\");
        ASSERT_TRUE(journal);
        for (const auto& [kept, name] : {std::pair{"k000", "readme.txt"}, std::pair{"k001", "mine.txt"}}) {
            ASSERT_TRUE(journal->KeptAside(kept, name));
            ASSERT_EQ(sys::RenameFile(Root + name, Root + "~orvo.tmp\\" + kept), 0);
        }
        ASSERT_TRUE(journal->Starting("later.dat"));
        fake::AddFile(Root + "later.dat", "half of it", Year2020);
    }
    EXPECT_EQ(Remove(true), ExitDone);
    EXPECT_FALSE(Exists(Root + "readme.txt"));
    EXPECT_EQ(Text(Root + "mine.txt"), "the user's");
    EXPECT_FALSE(Exists(Root + "later.dat"));
    EXPECT_FALSE(Exists(Root + "~orvo.tmp"));
    ASSERT_EQ(app.messages.size(), 1u);
    EXPECT_EQ(app.messages[0].find("readme.txt"), std::string::npos) << app.messages[0];
}

// A killed run's journal holds each mark as soon as it was told: a new file the run finished
// (and the user edited since) is settled on disk, so the repair that a removal makes first
// leaves it.
TEST_F(UninstallerTest, TheRepairOfAKilledRunLeavesTheNewFilesItFinished) {
    fake::Current().directories.insert("c:\\apps");
    Install();
    const std::string scratch = Root + "~orvo.tmp\\";
    fake::Current().directories.insert(LowerCase(Root + "~orvo.tmp"));
    std::string leftByTheKill;
    {
        const auto journal = CopyJournal::Start(scratch);
        ASSERT_TRUE(journal);
        ASSERT_TRUE(journal->Starting("new.txt"));
        fake::AddFile(Root + "new.txt", "whole", Year2020);
        journal->Settled("new.txt");
        leftByTheKill = Text(scratch + CopyJournal::FileName);
    }
    fake::AddFile(scratch + CopyJournal::FileName, leftByTheKill, Year2020);
    fake::AddFile(Root + "new.txt", "the user's edit", Year2020 + Hour);
    EXPECT_EQ(Remove(true), ExitDone);
    EXPECT_EQ(Text(Root + "new.txt"), "the user's edit");
}

// An update killed in the middle had replaced notes.exe, readme.txt and the uninstaller (their
// first versions kept aside, its journal telling what took their place) and added its entries to
// the record; the user then edited readme.txt. The removal puts back only what stands as the
// update left it: notes.exe comes back as installed and goes, readme.txt stays with the user's
// edit; the uninstaller's first version, which cannot go back over the uninstaller that runs,
// goes, and the finishing step brings nothing back.
TEST_F(UninstallerTest, ARemovalAfterAKilledUpdatePutsBackOnlyWhatTheUpdateLeft) {
    fake::Current().directories.insert("c:\\apps");
    Install();
    const std::string scratch = Root + "~orvo.tmp\\";
    fake::Current().directories.insert(LowerCase(Root + "~orvo.tmp"));
    {
        const auto journal = CopyJournal::Start(scratch);
        ASSERT_TRUE(journal);
        std::string record = Text(Record);
        for (const auto& [kept, name] : {std::pair{"k000", "notes.exe"}, std::pair{"k001", "readme.txt"},
                                         std::pair{"k002", "uninstall.exe"}}) {
            const std::string path = Root + name;
            const std::string update = std::string(name) + " version 2";
            ASSERT_TRUE(sys::LinkFile(path, scratch + kept));
            const RunEvent left{RunEvent::Kind::FileCopied, path, update.size(), UtcDosStamp(Year2020 + Hour), true};
            ASSERT_TRUE(journal->KeptAside(kept, name, {left.size, left.stamp}));
            fake::AddFile(path, update, Year2020 + Hour);
            if (left.path != UninstallerPath) record += uninstall::FormatEntry(left, Root) + "\r\n";
        }
        fake::AddFile(Record, record, Year2020 + Hour);
    }
    fake::AddFile(Root + "readme.txt", "the user's edit", Year2020 + 2 * Hour);
    fake::Current().renameRefused = [](const std::string&, const std::string& to) {
        return SameText(to, UninstallerPath);  // the uninstaller runs from its file
    };
    EXPECT_EQ(uninstall::RemoveInstallationOf(UninstallerPath, {app, nullptr, true}), ExitDone);
    fake::Current().renameRefused = nullptr;
    EXPECT_EQ(uninstall::FinishRemoval(UninstallerPath, 4242), ExitDone);
    EXPECT_FALSE(Exists(Root + "notes.exe"));
    EXPECT_EQ(Text(Root + "readme.txt"), "the user's edit");
    EXPECT_FALSE(Exists(UninstallerPath));
    EXPECT_FALSE(Exists(Root + "~orvo.tmp"));
    ASSERT_EQ(app.messages.size(), 1u);
    EXPECT_NE(app.messages[0].find("readme.txt: changed since it was installed"), std::string::npos) << app.messages[0];
    EXPECT_EQ(app.messages[0].find("notes.exe"), std::string::npos) << app.messages[0];
}

TEST_F(UninstallerTest, WhatCannotBeRemovedKeepsTheEntryAndARecordOfWhatIsLeft) {
    fake::Current().directories.insert("c:\\apps");
    Install();
    fake::Current().attributes["c:\\apps\\orvo notes\\notes.exe"] = sys::AttributeReadOnly;  // cannot be deleted
    EXPECT_EQ(Remove(true), ExitScriptError);
    EXPECT_TRUE(fake::Current().registry.contains(EntryKey));
    EXPECT_TRUE(fake::Current().started.empty());
    EXPECT_FALSE(Exists("C:\\Apps\\Orvo Notes\\readme.txt"));
    EXPECT_EQ(RecordedPaths(), (std::vector<std::string>{Root, "C:\\Apps\\Orvo Notes\\notes.exe"}));
    fake::Current().attributes.erase("c:\\apps\\orvo notes\\notes.exe");
    EXPECT_EQ(Remove(true), ExitDone);
    EXPECT_FALSE(Exists("C:\\Apps\\Orvo Notes\\notes.exe"));
    EXPECT_FALSE(fake::Current().registry.contains(EntryKey));
}

TEST_F(UninstallerTest, ARecordThatNamesTheUsersFoldersRemovesNothingThere) {
    for (const char* directory : {"c:\\users\\orvo\\documents", "c:\\apps", "c:\\apps\\orvo notes"}) {
        fake::Current().directories.insert(directory);
    }
    fake::AddFile("C:\\users\\orvo\\Documents\\letter.txt", "dear", Year2020);
    sys::FoundFile letter;
    ASSERT_TRUE(sys::FindFile("C:\\users\\orvo\\Documents\\letter.txt", letter));
    const std::string stamp = Hex8(LocalDosStamp(letter));
    fake::AddFile(Record,
                  "Orvo-Install uninstall record\r\nproduct Orvo Notes\r\ndirectory C:\\users\\orvo\\\r\n"
                  "directory C:\\users\\orvo\\Documents\\\r\ndirectory C:\\\r\nfile 4 " +
                      stamp + " new C:\\users\\orvo\\Documents\\letter.txt\r\n",
                  Year2020);
    EXPECT_EQ(Remove(true), ExitDone);
    for (const char* kept : {"C:\\users\\orvo\\Documents\\letter.txt", "C:\\users\\orvo\\Documents", "C:\\"}) {
        EXPECT_TRUE(Exists(kept)) << kept;
    }
}

// The double's local time is UTC; an earlier version's record held local stamps, which a
// change of the clock's offset since moves by whole hours.
TEST_F(UninstallerTest, AFileAsInstalledGoesWhateverTheClocksOffsetDidSince) {
    const struct {
        const char* name;
        std::string stamp;
        std::size_t size;
        bool removed;
    } cases[] = {
        {"utc.txt", Hex8(UtcDosStamp(Year2020)) + "Z", 4, true},
        {"utc-changed.txt", Hex8(UtcDosStamp(Year2020 + Hour)) + "Z", 4, false},
        {"utc-resized.txt", Hex8(UtcDosStamp(Year2020)) + "Z", 5, false},
        {"local.txt", Hex8(UtcDosStamp(Year2020)), 4, true},
        {"local-hour-ahead.txt", Hex8(UtcDosStamp(Year2020 + Hour)), 4, true},
        {"local-13-hours-behind.txt", Hex8(UtcDosStamp(Year2020 - 13 * Hour)), 4, true},
        {"local-15-hours-behind.txt", Hex8(UtcDosStamp(Year2020 - 15 * Hour)), 4, false},
        {"local-hour-and-2-s.txt", Hex8(UtcDosStamp(Year2020 + Hour + 20000000)), 4, false},
        {"local-hour-resized.txt", Hex8(UtcDosStamp(Year2020 + Hour)), 5, false},
    };
    for (const char* directory : {"c:\\apps", "c:\\apps\\orvo notes"}) fake::Current().directories.insert(directory);
    std::string record = "Orvo-Install uninstall record\r\nproduct Orvo Notes\r\n";
    for (const auto& each : cases) {
        const std::string path = std::string("C:\\Apps\\Orvo Notes\\") + each.name;
        fake::AddFile(path, "data", Year2020);
        record += "file " + std::to_string(each.size) + " " + each.stamp + " new " + path + "\r\n";
    }
    fake::AddFile(Record, record, Year2020);
    EXPECT_EQ(Remove(true), ExitDone);
    for (const auto& each : cases) {
        EXPECT_EQ(Exists(std::string("C:\\Apps\\Orvo Notes\\") + each.name), !each.removed) << each.name;
    }
}

// What is no record removes nothing; a line the installer does not write is passed over and
// named, and the rest of the record is removed.
TEST_F(UninstallerTest, ARecordIsReadAsFarAsItCanBe) {
    const std::string header = "Orvo-Install uninstall record\r\n";
    const std::string keep = "C:\\Apps\\Orvo Notes\\keep.txt";
    const struct {
        std::string record;
        int code;
        std::string said;  // a part of the closing message
        bool keepGoes;
    } cases[] = {
        {"", ExitScriptNotFound, "There is no uninstall record", false},
        {"product Orvo Notes\r\nfile 4 " + Hex8(UtcDosStamp(Year2020)) + "Z new .\\keep.txt\r\n", ExitScriptError,
         "cannot be read: it is not an uninstall record", false},
        {header + "version 1\r\nfile 4 " + Hex8(UtcDosStamp(Year2020)) + "Z new .\\keep.txt\r\n", ExitScriptError,
         "cannot be read: it names no product", false},
        {header + "product Orvo Notes\r\nfile .\\keep.txt\r\nfile 4 " + Hex8(UtcDosStamp(Year2020)) +
             "Z new .\\keep.txt\r\n",
         ExitDone, "Orvo Notes was removed.", true},
    };
    for (const char* directory : {"c:\\apps", "c:\\apps\\orvo notes"}) fake::Current().directories.insert(directory);
    for (const auto& c : cases) {  // in this order: each but the last leaves everything as it was
        fake::AddFile(keep, "keep", Year2020);
        if (!c.record.empty()) fake::AddFile(Record, c.record, Year2020);
        RecordedLog log;
        EXPECT_EQ(uninstall::RemoveInstallationOf(UninstallerPath, {app, &log, true}), c.code) << c.record;
        EXPECT_NE(app.messages.back().find(c.said), std::string::npos) << app.messages.back();
        EXPECT_EQ(Exists(keep), !c.keepGoes) << c.record;
        if (c.code == ExitDone) {
            EXPECT_NE(std::find(log.lines.begin(), log.lines.end(), "passed over in the record: line 3: file .\\keep.txt"),
                      log.lines.end());
        }
    }
}

// A record that stands but cannot be read (an installation running in the folder holds it) is no
// missing one: the removal says so, removes nothing and ends as an error, not as "not installed".
TEST_F(UninstallerTest, ARecordThatCannotBeReadNowRemovesNothingAndIsNoMissingOne) {
    fake::Current().directories.insert("c:\\apps");
    Install();
    fake::Current().readsFail = true;
    EXPECT_EQ(uninstall::RemoveInstallationOf(UninstallerPath, {app, nullptr, true}), ExitScriptError);
    fake::Current().readsFail = false;
    EXPECT_NE(app.messages.back().find("cannot be read now"), std::string::npos) << app.messages.back();
    EXPECT_TRUE(Exists("C:\\Apps\\Orvo Notes\\notes.exe"));
}

TEST_F(UninstallerTest, ARecordAnEarlierVersionWroteInTheLegacyCodePageReadsInUtf8) {
    const std::string earlier = "Orvo-Install uninstall record\r\nproduct Caf\xE9\r\nfile 1 5021000AZ new C:\\Caf\xE9\\cr\xE8me.txt\r\n";
    const std::string now = "Orvo-Install uninstall record\r\nproduct Caf\xC3\xA9\r\nfile 1 5021000AZ new "
                            "C:\\\xD0\x94\xE9\xAC\xBC\\\xF0\x9F\x93\x9D.txt\r\n";
    const struct {
        std::string text;
        std::string product, path;
    } cases[] = {
        {earlier, "Caf\xC3\xA9", "C:\\Caf\xC3\xA9\\cr\xC3\xA8me.txt"},
        {now, "Caf\xC3\xA9", "C:\\\xD0\x94\xE9\xAC\xBC\\\xF0\x9F\x93\x9D.txt"},
    };
    for (const auto& c : cases) {
        const auto read = ParseRecord(c.text, "C:\\", error);
        EXPECT_EQ(read.product.displayName, c.product);
        ASSERT_EQ(read.entries.size(), 1u);
        EXPECT_EQ(read.entries[0].path, c.path);
    }
}

TEST_F(UninstallerTest, TheRecordReadsBackWhatItWrites) {
    const uninstall::UninstallRecord record{
        {"Orvo Notes", "2.0", "Orvo"},
        {{RunEvent::Kind::DirectoryCreated, "C:\\A b\\"},
         {RunEvent::Kind::FileCopied, "C:\\A b\\c d.txt", 123456789012, 0xFEDC0A0B, true},
         {RunEvent::Kind::FileCopied, "C:\\A b\\e.txt", 1, 0x5021000A, false, true},  // an earlier version's
         {RunEvent::Kind::ShortcutWritten, "C:\\S\\x.lnk"},
         {RunEvent::Kind::GroupCreated, "C:\\S\\"}},
        {},
        "Orvo Notes (2)"};
    for (const std::string root : {"C:\\A b\\", "C:\\Elsewhere\\"}) {
        const auto read = ParseRecord(uninstall::FormatRecord(record, root), root, error);
        EXPECT_EQ(error, "");
        EXPECT_EQ(uninstall::FormatRecord(read, root), uninstall::FormatRecord(record, root)) << root;
        EXPECT_EQ(read.entries[1].path, "C:\\A b\\c d.txt") << root;
    }
    // A record moved along with its folder names the files beside it.
    const auto moved = ParseRecord(uninstall::FormatRecord(record, "C:\\A b\\"), "D:\\Moved\\", error);
    EXPECT_EQ(moved.entries[1].path, "D:\\Moved\\c d.txt");
    EXPECT_EQ(moved.entries[3].path, "C:\\S\\x.lnk");
    for (const char* unread : {"file 1 5021000AZ new", "file x 5021000AZ new C:\\a", "file 1 5021000AZ maybe C:\\a",
                               "file 1 21000AZ new C:\\a", "file 1 5021000AY new C:\\a", "remove C:\\"}) {
        const auto read = ParseRecord("Orvo-Install uninstall record\r\nproduct X\r\n\r\ndirectory C:\\a\\\r\n" +
                                          std::string(unread) + "\r\n",
                                      "C:\\", error);
        EXPECT_EQ(read.unread, std::vector<std::string>{"line 5: " + std::string(unread)});
        EXPECT_EQ(read.entries.size(), 1u) << unread;
    }
}

// A record is read against the uninstaller's own folder. An earlier version's record holds
// absolute paths: those below another installation's root stay (the folder was moved, and
// another installation took its earlier place), those below its own root go.
TEST_F(UninstallerTest, NothingBelowAnotherInstallationsRootIsRemoved) {
    for (const char* directory : {"c:\\apps", "c:\\apps\\orvo notes", "c:\\mv", "c:\\start\\programs\\orvo notes"})
        fake::Current().directories.insert(directory);
    const std::string uninstallKeys = "software\\microsoft\\windows\\currentversion\\uninstall\\";
    fake::SetRegistryValue("hkcu\\" + uninstallKeys + "live", "InstallLocation", "C:\\Mv\\");
    fake::SetRegistryValue("hkcu\\" + uninstallKeys + "orvo notes", "InstallLocation", "c:\\apps\\orvo notes");
    fake::SetRegistryValue("hklm\\" + uninstallKeys + "everything", "InstallLocation", "C:\\");  // no one's own
    const struct {
        std::string recorded;
        std::string path;
        bool goes;
    } cases[] = {
        {"C:\\Mv\\a.txt", "C:\\Mv\\a.txt", false},
        {".\\a.txt", Root + "a.txt", true},
        {Root + "b.txt", Root + "b.txt", true},
        {"c:\\start\\programs\\orvo notes\\x.txt", "C:\\Start\\Programs\\Orvo Notes\\x.txt", true},
    };
    const std::string stamp = Hex8(UtcDosStamp(Year2020)) + "Z";
    std::string record = "Orvo-Install uninstall record\r\nproduct Orvo Notes\r\ndirectory C:\\Mv\\\r\n"
                         "directory C:\\Start\\Programs\\Orvo Notes\\\r\n";
    for (const auto& c : cases) {
        fake::AddFile(c.path, "data", Year2020);
        record += "file 4 " + stamp + " new " + c.recorded + "\r\n";
    }
    fake::AddFile(Record, record, Year2020);
    RecordedLog log;
    EXPECT_EQ(uninstall::RemoveInstallationOf(UninstallerPath, {app, &log, true}), ExitDone);
    for (const auto& c : cases) EXPECT_EQ(Exists(c.path), !c.goes) << c.recorded;
    EXPECT_TRUE(sys::DirectoryExists("C:\\Mv"));
    for (const char* kept : {"kept: C:\\Mv\\a.txt (below another installation's root C:\\Mv\\)",
                             "kept: C:\\Mv\\ (below another installation's root C:\\Mv\\)"}) {
        EXPECT_NE(std::find(log.lines.begin(), log.lines.end(), kept), log.lines.end()) << kept;
    }
}

// Installed as new, then replaced twice; the first removal fails, and the record it leaves
// must still tell the file was new.
TEST_F(UninstallerTest, ARetriedRemovalTakesAFileTheFirstInstallationPutThere) {
    fake::Current().directories.insert("c:\\apps");
    for (sys::FileTime version = 1; version <= 3; ++version) {
        fake::AddFile("C:\\Disk\\notes.exe", "notes.exe version " + std::to_string(version), Year2020 + version * Hour);
        Install(NotesOnly);
    }
    fake::Current().attributes["c:\\apps\\orvo notes\\notes.exe"] = sys::AttributeReadOnly;  // cannot be deleted
    EXPECT_EQ(Remove(true), ExitScriptError);
    fake::Current().attributes.erase("c:\\apps\\orvo notes\\notes.exe");
    EXPECT_EQ(Remove(true), ExitDone);
    EXPECT_FALSE(Exists("C:\\Apps\\Orvo Notes\\notes.exe"));
}

// A line the installer does not write, added by hand: the next installation passes over it
// and keeps the earlier installation's entries, whose files one removal then takes.
TEST_F(UninstallerTest, AnInstallationKeepsWhatItCanReadOfAnEditedRecord) {
    fake::Current().directories.insert("c:\\apps");
    Install();
    fake::AddFile(Record, Text(Record) + "my note: the manual is in Docs\r\n", Year2020);
    fake::AddFile("C:\\Disk\\notes.exe", "notes.exe version 2", Year2020 + Hour);
    Install();
    const std::string passed = "passed over in the record: line 14: my note: the manual is in Docs";
    EXPECT_NE(std::find(installLog.lines.begin(), installLog.lines.end(), passed), installLog.lines.end());
    EXPECT_EQ(Text(Record).find("my note"), std::string::npos);
    EXPECT_EQ(Remove(true), ExitDone);
    for (const char* gone : {"C:\\Apps\\Orvo Notes\\notes.exe", "C:\\Apps\\Orvo Notes\\readme.txt",
                             "C:\\Apps\\Orvo Notes\\Docs\\manual.txt", "C:\\Start\\Programs\\Orvo Notes"}) {
        EXPECT_FALSE(Exists(gone)) << gone;
    }
}

// Apps & features shows the size on disk: a file replaced by each reinstallation counts once.
TEST_F(UninstallerTest, TheEstimatedSizeCountsEachFileOnceAtItsNewestSize) {
    const struct {
        std::vector<std::size_t> kib;  // notes.exe's size at each installation
        std::string estimated;
    } cases[] = {{{100, 100, 100}, "100"}, {{100, 40}, "40"}, {{40, 100}, "100"}};
    fake::Current().directories.insert("c:\\apps");
    sys::FileTime version = 0;
    for (const auto& c : cases) {
        for (const std::size_t kib : c.kib) {
            ++version;
            fake::AddFile("C:\\Disk\\notes.exe", std::string(kib * 1024, 'v'), Year2020 + version * Hour);
            Install(NotesOnly);
        }
        EXPECT_EQ(Value("estimatedsize"), c.estimated) << c.kib.size() << " installations";
    }
}

}  // namespace
}  // namespace orvo::test
