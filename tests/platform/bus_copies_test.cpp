#include "platform/qt/bus_copies.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QProcess>
#include <QStandardPaths>
#include <memory>
#include <vector>

namespace quillop::platform {
namespace {

// A private session bus for the test, ended with it.
class PrivateBus {
 public:
  PrivateBus() {
    if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty()) return;
    daemon_.start(QStringLiteral("dbus-daemon"),
                  {QStringLiteral("--session"), QStringLiteral("--nofork"),
                   QStringLiteral("--print-address=1")});
    if (daemon_.waitForReadyRead(10000)) address_ = QString::fromUtf8(daemon_.readLine().trimmed());
  }
  ~PrivateBus() {
    for (const QString& name : names_) QDBusConnection::disconnectFromBus(name);
    daemon_.kill();
    daemon_.waitForFinished();
  }
  PrivateBus(const PrivateBus&) = delete;
  PrivateBus& operator=(const PrivateBus&) = delete;

  bool Running() const { return !address_.isEmpty(); }

  // A connection of its own, as another process would have. Qt keeps connections by name
  // for the whole process, so every name is new.
  QDBusConnection Connect() {
    static int connections = 0;
    const QString name = QStringLiteral("copy-%1").arg(++connections);
    names_.push_back(name);
    return QDBusConnection::connectToBus(address_, name);
  }

 private:
  QProcess daemon_;
  QString address_;
  QStringList names_;
};

class BusCopiesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!bus_.Running()) GTEST_SKIP() << "dbus-daemon is not installed";
  }

  // Starts a copy; its ComeForward calls are counted in comeForwards_[index].
  BusCopies& Start() {
    const std::size_t index = copies_.size();
    comeForwards_.push_back(0);
    copies_.push_back(
        std::make_unique<BusCopies>(bus_.Connect(), [this, index] { ++comeForwards_[index]; }));
    return *copies_.back();
  }

  static std::vector<bool> WhichIsThis(const std::vector<ProgramCopy>& copies) {
    std::vector<bool> marks;
    for (const ProgramCopy& copy : copies) marks.push_back(copy.thisCopy);
    return marks;
  }

  PrivateBus bus_;
  std::vector<std::unique_ptr<BusCopies>> copies_;
  std::vector<int> comeForwards_;
};

TEST_F(BusCopiesTest, EveryCopySeesAllInTheOrderTheyStarted) {
  BusCopies& first = Start();
  EXPECT_EQ(WhichIsThis(first.ProgramCopies()), (std::vector<bool>{true}));
  BusCopies& second = Start();
  BusCopies& third = Start();
  EXPECT_EQ(WhichIsThis(first.ProgramCopies()), (std::vector<bool>{true, false, false}));
  EXPECT_EQ(WhichIsThis(second.ProgramCopies()), (std::vector<bool>{false, true, false}));
  EXPECT_EQ(WhichIsThis(third.ProgramCopies()), (std::vector<bool>{false, false, true}));
}

TEST_F(BusCopiesTest, ACopyThatEndedIsNoLongerSeen) {
  BusCopies& first = Start();
  Start();
  BusCopies& third = Start();
  EXPECT_EQ(first.ProgramCopies().size(), 3u);
  // The owner leaves: the next in the queue takes its place.
  copies_[0].reset();
  EXPECT_EQ(WhichIsThis(third.ProgramCopies()), (std::vector<bool>{false, true}));
}

TEST_F(BusCopiesTest, BringingACopyForwardAsksThatCopyOnly) {
  Start();
  Start();
  BusCopies& third = Start();
  const std::vector<ProgramCopy> copies = third.ProgramCopies();
  ASSERT_EQ(copies.size(), 3u);
  third.BringForward(copies[1].window);
  EXPECT_EQ(comeForwards_, (std::vector<int>{0, 1, 0}));
  // This copy, and ids the latest answer does not hold, ask nobody.
  for (WindowId id : {copies[2].window, WindowId{0}, WindowId{4}}) third.BringForward(id);
  EXPECT_EQ(comeForwards_, (std::vector<int>{0, 1, 0}));
}

TEST_F(BusCopiesTest, WithoutABusOnlyThisCopyIsSeen) {
  Start();
  BusCopies alone(QDBusConnection(QStringLiteral("no-such-connection")), [] {});
  const std::vector<ProgramCopy> copies = alone.ProgramCopies();
  EXPECT_EQ(WhichIsThis(copies), (std::vector<bool>{true}));
  alone.BringForward(copies[0].window);  // nothing to ask, and no hang
}

}  // namespace
}  // namespace quillop::platform
