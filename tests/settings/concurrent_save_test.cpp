// Two copies of the program saving the same settings file at once, while a third reads it.
// Each save replaces the file once, so every read, though it takes no lock, finds one save's
// record whole; and the saves, which take turns, leave one writer's last record.

#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "common/unprivileged_user.h"
#include "files/whole_file.h"
#include "same_record.h"
#include "scratch_folder.h"
#include "settings/profile_text.h"
#include "settings/program_settings.h"
#include "settings/settings_lock.h"

namespace quillop {
namespace {

using testing::ReadBytes;
using testing::ScratchFolder;

constexpr int kSaves = 20;

// A full record that tells which writer saved it and in which round.
ProgramSettings RecordOf(const std::string& ini, int writer, int round) {
  const std::string tag = std::to_string(writer) + "-" + std::to_string(round);
  ProgramSettings s;
  s.IniFileName = ini;
  s.Destination = "/dest/" + tag;
  s.Source = "/source/" + tag;
  s.Tagfile = "/tagfile/" + tag;
  s.FontName = "font " + tag;
  s.FontSize = writer * 1000 + round;
  s.Time = static_cast<std::uint8_t>(writer);
  s.OneInstance = writer == 1;
  s.StartMinimized = writer == 2;
  s.CloseAfterPick = writer == 1;
  return s;
}

// Saves kSaves records in a child process; the child's exit status is 0 when all went through.
pid_t StartWriter(const std::string& ini, int writer, int startPipe) {
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  char go = 0;
  if (::read(startPipe, &go, 1) != 1) ::_exit(2);
  try {
    for (int round = 0; round < kSaves; ++round) {
      SaveSettings(RecordOf(ini, writer, round), writer, round);
    }
  } catch (...) {
    ::_exit(1);
  }
  ::_exit(0);
}

const char* const kKeys[][2] = {
    {"Options", "Destination"}, {"Options", "Tagfile"},        {"Options", "Source"},
    {"Options", "Time"},        {"Options", "StartMinimized"}, {"Options", "CloseAfterPick"},
    {"Options", "OneInstance"}, {"CurrentVersion", "Version"}, {"Position", "XPos"},
    {"Position", "YPos"},       {"Options", "FontName"},       {"Options", "FontSize"},
};

// Empty when text is a whole settings file: complete lines, the Options section, every key.
std::string Flaw(const std::string& text) {
  if (!text.ends_with("\r\n")) return "the last line is not complete";
  if (text.find("[Options]\r\n") == std::string::npos) return "no Options section";
  for (const auto& key : kKeys) {
    if (!FindProfileValue(text, key[0], key[1])) return std::string("no key ") + key[1];
  }
  return {};
}

// Empty when text holds one record of RecordOf whole: every key from the same save.
std::string MixedRecord(const std::string& text) {
  const auto value = [&](const char* section, const char* key) {
    return FindProfileValue(text, section, key).value_or("(missing)");
  };
  const int writer = std::stoi(value("Position", "XPos"));
  const int round = std::stoi(value("Position", "YPos"));
  const ProgramSettings r = RecordOf("", writer, round);
  const std::pair<const char*, std::string> expected[] = {
      {"Destination", r.Destination},
      {"Source", r.Source},
      {"Tagfile", r.Tagfile},
      {"FontName", r.FontName},
      {"FontSize", std::to_string(r.FontSize)},
      {"Time", std::to_string(r.Time)},
      {"OneInstance", r.OneInstance ? "1" : "0"},
      {"StartMinimized", r.StartMinimized ? "1" : "0"},
      {"CloseAfterPick", r.CloseAfterPick ? "1" : "0"},
  };
  for (const auto& [key, wanted] : expected) {
    if (value("Options", key) != wanted) return std::string(key) + " of another save:\n" + text;
  }
  return {};
}

// Writer 1 saves under the name first, writer 2 under second; ini is the real file.
void ExpectSavesDoNotMix(const std::string& ini, const std::string& first,
                         const std::string& second) {
  SaveSettings(RecordOf(ini, 0, 0), 0, 0);

  int start[2];
  ASSERT_EQ(::pipe(start), 0);
  const pid_t writers[] = {StartWriter(first, 1, start[0]), StartWriter(second, 2, start[0])};
  ASSERT_GT(writers[0], 0);
  ASSERT_GT(writers[1], 0);
  ASSERT_EQ(::write(start[1], "gg", 2), 2);
  ::close(start[0]);
  ::close(start[1]);

  // The reads take no lock, so they fall in the middle of saves.
  int reads = 0;
  std::string flaw;
  int running = 2;
  while (running > 0) {
    ++reads;
    const FileBytes file = ReadWholeFile(ini);
    if (file.status != FileBytes::Status::kRead) {
      flaw = "the file could not be read";
    } else if (flaw.empty()) {
      flaw = Flaw(file.bytes);
      if (flaw.empty()) flaw = MixedRecord(file.bytes);
    }
    for (const pid_t writer : writers) {
      int status = 0;
      if (::waitpid(writer, &status, WNOHANG) == writer) {
        --running;
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "writer " << writer;
      }
    }
  }
  EXPECT_EQ(flaw, "") << "after " << reads << " reads";

  // The file holds one writer's last record, whole.
  const std::string text = ReadBytes(ini);
  SCOPED_TRACE(text);
  const int writer = std::stoi(FindProfileValue(text, "Position", "XPos").value_or("-1"));
  ASSERT_TRUE(writer == 1 || writer == 2);
  EXPECT_EQ(FindProfileValue(text, "Position", "YPos"), std::to_string(kSaves - 1));
  const ProgramSettings last = RecordOf(writer == 1 ? first : second, writer, kSaves - 1);
  ProgramSettings loaded;
  LoadSettings(loaded, last.IniFileName);
  ExpectSameRecord(loaded, last);
}

TEST(ConcurrentSaveTest, FileIsNeverTornAndTheLastSaveIsWhole) {
  ScratchFolder folder;
  const std::string ini = folder.Path("quillop.ini");
  ExpectSavesDoNotMix(ini, ini, ini);
  EXPECT_EQ(folder.Names(), std::set<std::string>{"quillop.ini"});
}

// One copy saves through a symbolic link from another folder: both must lock the folder of
// the file they actually write.
TEST(ConcurrentSaveTest, SavesThroughALinkDoNotMixEither) {
  ScratchFolder folder;
  std::filesystem::create_directory(folder.Path("real"));
  std::filesystem::create_directory(folder.Path("program"));
  const std::string ini = folder.Path("real/quillop.ini");
  const std::string link = folder.Path("program/quillop.ini");
  std::filesystem::create_symlink("../real/quillop.ini", link);
  ExpectSavesDoNotMix(ini, link, ini);
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(folder.Names(), (std::set<std::string>{"program", "real"}));
}

// The user's config folder, made by the first save: the lock is taken on the folder made.
TEST(ConcurrentSaveTest, SavesInTheConfigFolderDoNotMixEither) {
  ScratchFolder folder;
  std::filesystem::create_directory(folder.Path("bin"));
  const std::string ini = SettingsFileFor(folder.Path("bin/quillop"), ProgramInstall::kSystemFolder,
                                          {folder.Path("config"), std::nullopt});
  ASSERT_EQ(ini, folder.Path("config/quillop/quillop.ini"));
  ExpectSavesDoNotMix(ini, ini, ini);
  EXPECT_EQ(std::filesystem::directory_iterator(folder.Path("config/quillop"))->path(), ini);
}

// A folder this user may write to but not list cannot be opened to lock: the save goes on.
TEST(ConcurrentSaveTest, FolderThatCannotBeLockedStillSaves) {
  ScratchFolder folder;
  const std::string settingsFolder = folder.Path("settings");
  std::filesystem::create_directory(settingsFolder);
  testing::HandOverToUnprivilegedUser(folder.Root());
  testing::HandOverToUnprivilegedUser(settingsFolder);
  std::filesystem::permissions(settingsFolder, std::filesystem::perms(0300));
  const std::string ini = settingsFolder + "/quillop.ini";
  {
    const testing::AsUnprivilegedUser unprivileged;
    EXPECT_FALSE(SettingsLock(ini).Held());
    SaveSettings(RecordOf(ini, 1, 7), 1, 7);
  }
  std::filesystem::permissions(settingsFolder, std::filesystem::perms(0700));
  EXPECT_EQ(MixedRecord(ReadBytes(ini)), "");
  EXPECT_EQ(std::filesystem::directory_iterator(settingsFolder)->path(), ini);
}

// A folder that someone else keeps locked delays a save only for a while, never forever.
TEST(ConcurrentSaveTest, FolderLockedByAnotherHolderIsWaitedForOnlyAWhile) {
  ScratchFolder folder;
  const std::string ini = folder.Path("quillop.ini");
  const SettingsLock other(ini);
  ASSERT_TRUE(other.Held());
  EXPECT_FALSE(SettingsLock(ini, std::chrono::milliseconds(30)).Held());
}

}  // namespace
}  // namespace quillop
