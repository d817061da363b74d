// The running copies on a private folder: several copies in this process (each lock is one
// of its own), and copies in child processes where a copy must end or crash for real.

#include "platform/qt/local_copies.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/qt/copy_places.h"

namespace quillop::platform {
namespace {

// Handles events until ready() holds, ten seconds at most.
bool ProcessUntil(const std::function<bool()>& ready) {
  QDeadlineTimer deadline(10000);
  while (!ready()) {
    if (deadline.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

// A child process that runs body, then waits to be killed; its pipe says when body is done.
// The child uses no Qt: it is a copy of this process, Qt's threads left behind.
class Child {
 public:
  explicit Child(const std::function<std::string()>& body) {
    int fds[2];
    if (::pipe(fds) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(fds[0]);
      const std::string report = body() + "\n";
      if (::write(fds[1], report.data(), report.size()) < 0) ::_exit(1);
      for (;;) ::pause();
    }
    ::close(fds[1]);
    read_ = fds[0];
  }
  ~Child() {
    Kill();
    if (read_ >= 0) ::close(read_);
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  // What body returned; blocks until it has.
  std::string Report() {
    std::string text;
    char c = 0;
    while (::read(read_, &c, 1) == 1 && c != '\n') text.push_back(c);
    return text;
  }
  // Ends the child as a crash would: nothing of it cleans up.
  void Kill() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  int read_ = -1;
};

class LocalCopiesTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

  std::string Folder() const { return dir_.path().toStdString(); }

  // Starts a copy in this process; its come-forward requests are counted in forwards_[index].
  LocalCopies& Start() {
    const std::size_t index = copies_.size();
    forwards_.push_back(0);
    copies_.push_back(
        std::make_unique<LocalCopies>(Folder(), [this, index] { ++forwards_[index]; }));
    return *copies_.back();
  }

  static std::vector<bool> WhichIsThis(const std::vector<ProgramCopy>& copies) {
    std::vector<bool> marks;
    for (const ProgramCopy& copy : copies) marks.push_back(copy.thisCopy);
    return marks;
  }
  static CopyId Own(const std::vector<ProgramCopy>& copies) {
    const auto it =
        std::find_if(copies.begin(), copies.end(), [](const ProgramCopy& c) { return c.thisCopy; });
    return it == copies.end() ? 0 : it->id;
  }

  QTemporaryDir dir_;
  std::vector<std::unique_ptr<LocalCopies>> copies_;
  std::vector<int> forwards_;
};

TEST_F(LocalCopiesTest, EachCopyCountsTheCopiesRunningWhenItJoinsOldestFirst) {
  EXPECT_EQ(WhichIsThis(Start().Join()), (std::vector<bool>{true}));
  EXPECT_EQ(WhichIsThis(Start().Join()), (std::vector<bool>{false, true}));
  const std::vector<ProgramCopy> third = Start().Join();
  EXPECT_EQ(WhichIsThis(third), (std::vector<bool>{false, false, true}));
  const std::set<CopyId> ids{third[0].id, third[1].id, third[2].id};
  EXPECT_EQ(ids.size(), 3u) << "each copy has an id of its own";
  EXPECT_EQ(ids.count(0), 0u);

  // Asked again, the first copy keeps its place and sees the later ones.
  const std::vector<ProgramCopy> again = copies_[0]->Join();
  EXPECT_EQ(WhichIsThis(again), (std::vector<bool>{true, false, false}));
  EXPECT_EQ(again[0].id, third[0].id);
}

TEST_F(LocalCopiesTest, ACopyThatLeftOrEndedIsNotCounted) {
  const CopyId first = Own(Start().Join());
  Start().Join();
  copies_[1]->Leave();
  std::vector<ProgramCopy> third = Start().Join();
  EXPECT_EQ(WhichIsThis(third), (std::vector<bool>{false, true}));
  EXPECT_EQ(third[0].id, first);

  copies_[0].reset();
  const std::vector<ProgramCopy> fourth = Start().Join();
  EXPECT_EQ(WhichIsThis(fourth), (std::vector<bool>{false, true}));
  EXPECT_EQ(fourth[0].id, Own(third));
}

TEST_F(LocalCopiesTest, BringingACopyForwardAsksThatCopyOnly) {
  const CopyId first = Own(Start().Join());
  const CopyId second = Own(Start().Join());
  LocalCopies& third = Start();
  const CopyId own = Own(third.Join());

  third.BringForward(second);
  ASSERT_TRUE(ProcessUntil([&] { return forwards_[1] == 1; }));
  third.BringForward(first);
  ASSERT_TRUE(ProcessUntil([&] { return forwards_[0] == 1; }));
  // Nobody is asked for this copy, none or a place nobody holds; nothing hangs.
  for (const CopyId id : {own, CopyId{0}, CopyId{99}}) third.BringForward(id);
  QCoreApplication::processEvents();
  EXPECT_EQ(forwards_, (std::vector<int>{1, 1, 0}));
}

TEST_F(LocalCopiesTest, OnlyTheRequestCounts) {
  Start().Join();
  const QString socketPath = QString::fromStdString(Folder() + "/copy-1");
  for (const QByteArray& bytes : {QByteArray("hello\n"), QByteArray("come forward"),
                                  QByteArray(100, 'x'), QByteArray("come forward\n")}) {
    SCOPED_TRACE(bytes.toStdString());
    const int before = forwards_[0];
    {
      QLocalSocket socket;
      socket.connectToServer(socketPath);
      ASSERT_TRUE(socket.waitForConnected(5000));
      socket.write(bytes);
      ASSERT_TRUE(socket.waitForBytesWritten(5000));
    }
    // The answer to a request is its closed connection; the rest are dropped unanswered.
    const bool request = bytes == "come forward\n";
    if (request) {
      ASSERT_TRUE(ProcessUntil([&] { return forwards_[0] == before + 1; }));
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(forwards_[0], before + (request ? 1 : 0));
  }
}

TEST_F(LocalCopiesTest, ACrashedCopyNeitherCountsNorBlocks) {
  const std::string folder = Folder();
  // The child takes the first place and listens there, as a copy does, then is killed.
  Child crashed([folder] {
    // Kept until the child is killed, as a copy keeps its place.
    CopyPlaces& places = *new CopyPlaces(folder);
    const std::size_t seen = places.Join().size();
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = places.SocketPath(places.Own());
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    const bool listening = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                           ::listen(fd, 4) == 0;
    return std::to_string(seen) + (listening ? " listening" : " deaf");
  });
  ASSERT_EQ(crashed.Report(), "1 listening");

  LocalCopies& probe = Start();
  EXPECT_EQ(WhichIsThis(probe.Join()), (std::vector<bool>{false, true})) << "it runs";
  probe.Leave();

  crashed.Kill();
  LocalCopies& next = Start();
  const std::vector<ProgramCopy> copies = next.Join();
  EXPECT_EQ(WhichIsThis(copies), (std::vector<bool>{true}));
  EXPECT_EQ(copies[0].id, 1u) << "the crashed copy's place is free again";

  // Its socket file was the crashed copy's; the new copy listens there and is reached.
  Start().Join();
  copies_[2]->BringForward(copies[0].id);
  EXPECT_TRUE(ProcessUntil([&] { return forwards_[1] == 1; }));
}

TEST_F(LocalCopiesTest, CopiesStartingAtOnceEachCountTheOnesBefore) {
  constexpr int kCopies = 6;
  const std::string folder = Folder();
  int go[2];
  ASSERT_EQ(::pipe(go), 0);
  std::vector<std::unique_ptr<Child>> children;
  for (int i = 0; i < kCopies; ++i) {
    children.push_back(std::make_unique<Child>([folder, &go] {
      char c = 0;
      ::close(go[1]);
      if (::read(go[0], &c, 1) < 0) return std::string("no start");  // all start together
      // Kept until the child is killed, as a copy keeps its place.
      return std::to_string((new CopyPlaces(folder))->Join().size());
    }));
  }
  ::close(go[0]);
  ::close(go[1]);  // the start for all of them
  std::multiset<std::string> counts;
  for (auto& child : children) counts.insert(child->Report());
  EXPECT_EQ(counts, (std::multiset<std::string>{"1", "2", "3", "4", "5", "6"}));
}

TEST(LocalCopies, WithoutAFolderNoCopyIsFound) {
  int forwards = 0;
  LocalCopies copies(std::nullopt, [&] { ++forwards; });
  EXPECT_TRUE(copies.Join().empty());
  copies.BringForward(1);
  copies.Leave();
  EXPECT_EQ(forwards, 0);
}

TEST(LocalCopies, TheFolderIsTheRuntimeFolders) {
  const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
  ASSERT_FALSE(runtime.isEmpty()) << "the widget test main sets one";
  EXPECT_EQ(LocalCopies::Folder(), runtime.toStdString() + "/quillop");
}

}  // namespace
}  // namespace quillop::platform
