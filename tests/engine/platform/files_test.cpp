/*
 * Exercises the file functions on real temporary folders: plain and atomic writes, clean-up of
 * leftover temporaries, errors and path helpers. An atomic write goes to a temporary file beside
 * its target first, so these tests look at the whole folder afterwards and not just at the target.
 * Failures are provoked with a file size limit, missing folders, and folders or pipes in the
 * target's place, and they arrive as FileError with the path and the reason.
 */
#include "engine/platform/files.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>

#include "support/file_size_limit.h"
#include "support/temp_folder.h"

namespace {

namespace files = eng::files;
using test_support::FileSizeLimit;
using test_support::TempFolder;

// Names in the folder other than `keep`: leftovers such as temporary files.
std::vector<std::string> others(const std::string& folder, const std::string& keep) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder)) {
        if (e.path().filename() != keep) names.push_back(e.path().filename().string());
    }
    return names;
}


TEST(Files, TextAndBytesRoundTripUnchanged) {
    TempFolder dir;
    const std::string path = dir.file("data.bin");
    // Zero bytes and a CR LF pair would show up text conversion or a stop at the first zero.
    const std::vector<std::uint8_t> bytes = {0, 1, 0xFF, '\r', '\n', 0, 'x'};
    files::write_all_bytes(path, bytes);
    EXPECT_EQ(files::read_all_bytes(path), bytes);
    files::write_all_text(path, "short");  // replaces, does not keep the longer tail
    EXPECT_EQ(files::read_all_text(path), "short");
    EXPECT_TRUE(files::file_exists(path));
    EXPECT_FALSE(files::file_exists(dir.path()));
    EXPECT_TRUE(files::folder_exists(dir.path()));
}

TEST(Files, WriteFileAtomic_ReplacesTheFileAndLeavesNothingElse) {
    TempFolder dir;
    const std::string path = dir.file("prefs.json");
    files::write_file_atomic(path, std::string_view("old"));
    files::write_file_atomic(path, std::string_view("new content"));
    EXPECT_EQ(files::read_all_text(path), "new content");
    EXPECT_TRUE(others(dir.path(), "prefs.json").empty());
}

TEST(Files, WriteFileAtomic_KeepsTheOldFileWhenTheTemporaryWriteFails) {
    TempFolder dir;
    const std::string path = dir.file("prefs.json");
    files::write_file_atomic(path, std::string_view("old and complete"));
    // 64 KiB against a limit of 4 KiB makes the write fail part way, after the temporary file
    // already exists.
    const std::string big(64 * 1024, 'x');
    try {
        // The limit is lifted as the exception leaves this block, before the checks that follow.
        FileSizeLimit limit(4096);
        files::write_file_atomic(path, big);
        FAIL() << "the write should have failed";
    } catch (const files::FileError& e) {
        // The error names the temporary file, since that is where the write failed, and not the
        // target.
        EXPECT_NE(e.path().find("prefs.json.tmp-"), std::string::npos) << e.what();
        EXPECT_EQ(e.reason(), "File too large");
        EXPECT_NE(std::string(e.what()).find(e.path()), std::string::npos);
    }
    EXPECT_EQ(files::read_all_text(path), "old and complete");
    EXPECT_TRUE(others(dir.path(), "prefs.json").empty()) << "the temporary file must be removed";
}

TEST(Files, WriteFileAtomic_OverAFolderFailsAndRemovesTheTemporaryFile) {
    TempFolder dir;
    std::filesystem::create_directory(dir.file("taken"));
    EXPECT_THROW(files::write_file_atomic(dir.file("taken"), std::string_view("x")), files::FileError);
    // The folder that was in the way must still be there as the single entry.
    EXPECT_TRUE(others(dir.path(), "taken").empty());
}

TEST(Files, WriteFileAtomic_WritesThroughALinkAndKeepsIt) {
    // Links and real file are in different folders, so it can be told where the writing took
    // place.
    TempFolder dir, elsewhere;
    const std::string real = elsewhere.file("SaveGame.json");
    files::write_all_text(real, "old");
    std::filesystem::create_symlink(real, dir.file("SaveGame.json"));
    // A relative link to a link: both stay, the file at the end of the chain is replaced.
    std::filesystem::create_symlink("SaveGame.json", dir.file("again.json"));
    // The chain is again.json, SaveGame.json, then the real file. Renaming a temporary file onto
    // the given name would replace the link itself and leave the real file old.
    files::write_file_atomic(dir.file("again.json"), std::string_view("new"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("SaveGame.json")));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("again.json")));
    EXPECT_EQ(files::read_all_text(real), "new");
    // Looks in the real file's folder, not the one with the links.
    EXPECT_TRUE(others(elsewhere.path(), "SaveGame.json").empty());
    // A dangling link gets its file.
    std::filesystem::create_symlink(elsewhere.file("prefs.json"), dir.file("prefs.json"));
    files::write_file_atomic(dir.file("prefs.json"), std::string_view("{}"));
    EXPECT_EQ(files::read_all_text(elsewhere.file("prefs.json")), "{}");
}

TEST(Files, WriteFileAtomic_NeverReplacesAPipeOrDevice) {
    TempFolder dir;
    // A rename over a pipe would succeed and destroy it, so the writer has to check the kind of
    // file itself. Opening the pipe for writing could also block, as nobody reads from it.
    ASSERT_EQ(::mkfifo(dir.file("report.json").c_str(), 0644), 0);
    std::filesystem::create_symlink(dir.file("report.json"), dir.file("link.json"));
    for (const char* name : {"report.json", "link.json"}) {
        try {
            files::write_file_atomic(dir.file(name), std::string_view("x"));
            ADD_FAILURE() << name << " was replaced";
        } catch (const files::FileError& e) {
            EXPECT_NE(e.reason().find("not a regular file"), std::string::npos) << e.what();
            // Here the error carries the path as the caller gave it, even when that is a link to
            // the pipe.
            EXPECT_EQ(e.path(), dir.file(name));
        }
    }
    EXPECT_TRUE(std::filesystem::is_fifo(dir.file("report.json")));
    EXPECT_EQ(others(dir.path(), "report.json"), std::vector<std::string>{"link.json"});
}

TEST(Files, StaleTemporariesOfGoneProcessesAreRemoved) {
    TempFolder dir;
    files::write_all_text(dir.file("SaveGame.json"), "save");
    // A process that has exited: its pid is free (until reused, which a test cannot rule out, so
    // the child is reaped right here and its pid checked again).
    const pid_t gone = ::fork();
    // _exit skips the exit handlers and output buffers the child copied from the test process,
    // which would otherwise run or print twice.
    if (gone == 0) ::_exit(0);
    ::waitpid(gone, nullptr, 0);
    // Signal 0 sends nothing and just asks whether the process exists. The child must have been
    // waited for by now, because a zombie would still be found.
    ASSERT_NE(::kill(gone, 0), 0);
    // Names are the target, ".tmp-", the process id and a number. This is the one file of the four
    // with both the right target and a process that is gone.
    const std::string stale = dir.file("SaveGame.json.tmp-" + std::to_string(gone) + "-3");
    const std::string mine = dir.file("SaveGame.json.tmp-" + std::to_string(::getpid()) + "-9");
    // Without root rights, signalling process 1 fails with a permission error, which has to count
    // as running and not as gone.
    const std::string running = dir.file("SaveGame.json.tmp-1-0");  // init never goes
    // The process is gone, but the file belongs to another target and is left for that target's
    // own clean-up.
    const std::string other = dir.file("prefs.json.tmp-" + std::to_string(gone) + "-0");
    for (const std::string& p : {stale, mine, running, other}) files::write_all_text(p, "half");
    EXPECT_EQ(files::remove_stale_temporaries(dir.file("SaveGame.json")), std::vector<std::string>{stale});
    EXPECT_FALSE(std::filesystem::exists(stale));
    for (const std::string& p : {mine, running, other}) EXPECT_TRUE(std::filesystem::exists(p)) << p;
    EXPECT_TRUE(files::remove_stale_temporaries(dir.file("nothing-here")).empty());
}

TEST(Files, ErrorsNameThePathAndTheReason) {
    TempFolder dir;
    const std::string missing = dir.file("no/such/folder/file.txt");
    // The operation is the word the error message must begin with.
    struct Case {
        const char* operation;
        std::function<void()> call;
    };
    const Case cases[] = {
        {"read", [&] { files::read_all_text(missing); }},
        {"read", [&] { files::read_all_bytes(missing); }},
        {"write", [&] { files::write_all_text(missing, "x"); }},
        {"write", [&] { files::write_file_atomic(missing, std::string_view("x")); }},
    };
    for (const auto& c : cases) {
        try {
            c.call();
            ADD_FAILURE() << c.operation << " did not throw";
        } catch (const files::FileError& e) {
            EXPECT_EQ(e.reason(), "No such file or directory");
            // A search and not a comparison, because an atomic write may name its temporary file,
            // which has a longer path.
            EXPECT_NE(e.path().find("no/such/folder/file.txt"), std::string::npos) << e.path();
            EXPECT_EQ(std::string(e.what()).rfind(c.operation, 0), 0u) << e.what();
        }
    }
}

TEST(Files, DeleteFileSaysWhetherThereWasOne) {
    TempFolder dir;
    const std::string path = dir.file("a.txt");
    files::write_all_text(path, "x");
    EXPECT_TRUE(files::delete_file(path));
    EXPECT_FALSE(files::file_exists(path));
    // A missing file is an ordinary answer here, not an error.
    EXPECT_FALSE(files::delete_file(path));
}

TEST(Files, CreateFoldersMakesParentsAndRefusesAFile) {
    TempFolder dir;
    files::create_folders(dir.file("a/b/c"));
    files::create_folders(dir.file("a/b/c"));  // already there: nothing to do
    EXPECT_TRUE(files::folder_exists(dir.file("a/b/c")));
    files::write_all_text(dir.file("plain"), "x");
    // The path exists but is not a folder, so it must not pass as already there.
    EXPECT_THROW(files::create_folders(dir.file("plain")), files::FileError);
}

TEST(Files, JoinAndParentFolder) {
    struct Case {
        std::string_view base, name, joined;
    };
    // A slash is added only where one is lacking, an empty part adds nothing, and an absolute name
    // replaces the base.
    for (const auto& c : {Case{"/data", "prefs.json", "/data/prefs.json"}, Case{"/data/", "prefs.json", "/data/prefs.json"},
                          Case{"", "prefs.json", "prefs.json"}, Case{"/data", "", "/data"},
                          Case{"/data", "/abs/file", "/abs/file"}}) {
        EXPECT_EQ(files::join(c.base, c.name), c.joined) << c.base << " + " << c.name;
    }
    EXPECT_EQ(files::parent_folder("/data/prefs.json"), "/data");
    // A bare name gives "." and not an empty string, so the result can be used as a folder; for a
    // file in the root the slash is kept.
    EXPECT_EQ(files::parent_folder("prefs.json"), ".");
    EXPECT_EQ(files::parent_folder("/prefs.json"), "/");
}

}  // namespace
