// The hot key without a window system: what the offscreen platform reports,
// and the registrations and presses as a backend that the test presses sees
// them.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/testing/hotkey.h"
#include "platform/widgets/hotkey.h"

namespace {

using platform::HotKey;
using Press = std::pair<int32_t, int32_t>;  // signature, id

const int32_t kSignature = platform::OSTypeFromString("_k47");

class Recorder : public platform::HotKeyListener {
 public:
  std::vector<Press> presses;
  std::function<void()> onPress;

 protected:
  void Event_HotKeyPressed(int32_t signature, int32_t id) override {
    presses.emplace_back(signature, id);
    if (onPress) onPress();
  }
};

TEST(OSTypeFromString, FirstCharacterInTheMostSignificantByte) {
  const struct {
    const char* text;
    uint32_t code;
  } cases[] = {
      {"_k47", 0x5F6B3437}, {"abcd", 0x61626364}, {"abcdef", 0x61626364},
      {"abc", 0x61626320},  {"", 0x20202020},     {"\xC3\xA9xy", 0xC3A97879},
  };
  for (const auto& c : cases)
    EXPECT_EQ(platform::OSTypeFromString(c.text), static_cast<int32_t>(c.code)) << c.text;
}

TEST(HotKeyOffscreen, RegistrationWithoutX11IsRefused) {
  ASSERT_EQ(QGuiApplication::platformName(), "offscreen");
  HotKey key;
  key.AddKey(HotKey::kKeyReturn, HotKey::kCommand, kSignature, 1);
  EXPECT_EQ(key.LastError, HotKey::kNoWindowSystem);
  EXPECT_NE(key.LastError, 0);
}

class HotKeyBackendTest : public ::testing::Test {
 protected:
  platform::test::PressableHotKeys backend;
  Recorder listener;
  void SetUp() override { listener.Listen(); }
};

TEST_F(HotKeyBackendTest, PressReachesTheListenerWithSignatureAndId) {
  HotKey key;
  key.AddKey(HotKey::kKeyReturn, HotKey::kCommand, kSignature, 1);
  ASSERT_EQ(key.LastError, 0);

  EXPECT_TRUE(backend.Press(HotKey::kKeyReturn, HotKey::kCommand));
  EXPECT_EQ(listener.presses, (std::vector<Press>{{kSignature, 1}}));
}

TEST_F(HotKeyBackendTest, OnlyTheRegisteredCombinationIsDelivered) {
  HotKey key;
  key.AddKey(HotKey::kKeySpace, HotKey::kCommand, kSignature, 1);
  ASSERT_EQ(key.LastError, 0);

  EXPECT_FALSE(backend.Press(HotKey::kKeyReturn, HotKey::kCommand));
  EXPECT_FALSE(backend.Press(HotKey::kKeySpace, 0));
  EXPECT_FALSE(backend.Press(HotKey::kKeySpace, HotKey::kCommand + 512));
  EXPECT_TRUE(listener.presses.empty());
  EXPECT_TRUE(backend.Press(HotKey::kKeySpace, HotKey::kCommand));
  EXPECT_EQ(listener.presses.size(), 1u);
}

TEST_F(HotKeyBackendTest, AnyIdIsPassedOnAsRegistered) {
  HotKey key;
  key.AddKey(HotKey::kKeyReturn, HotKey::kCommand + 4096, 1234, 7);
  ASSERT_EQ(key.LastError, 0);

  ASSERT_TRUE(backend.Press(HotKey::kKeyReturn, HotKey::kCommand + 4096));
  EXPECT_EQ(listener.presses, (std::vector<Press>{{1234, 7}}));
}

TEST_F(HotKeyBackendTest, RefusedRegistrationReportsTheErrorAndHoldsNothing) {
  backend.RefuseWith(HotKey::kBadAccess);
  HotKey refused;
  refused.AddKey(HotKey::kKeyReturn, HotKey::kCommand, kSignature, 1);
  EXPECT_EQ(refused.LastError, HotKey::kBadAccess);
  EXPECT_FALSE(backend.Press(HotKey::kKeyReturn, HotKey::kCommand));

  backend.RefuseWith(0);
  HotKey accepted;
  accepted.AddKey(HotKey::kKeyReturn, HotKey::kCommand, kSignature, 1);
  EXPECT_EQ(accepted.LastError, 0);
}

TEST_F(HotKeyBackendTest, KeysAndModifiersWithoutAnEquivalentAreRefused) {
  const struct {
    int32_t keyCode, modifiers;
  } cases[] = {{50, HotKey::kCommand}, {HotKey::kKeyReturn, 1024}, {HotKey::kKeyReturn, HotKey::kCommand + 1}};
  for (const auto& c : cases) {
    HotKey key;
    key.AddKey(c.keyCode, c.modifiers, kSignature, 1);
    EXPECT_EQ(key.LastError, HotKey::kUnknownKey) << c.keyCode << " " << c.modifiers;
  }
}

TEST_F(HotKeyBackendTest, ACombinationIsHeldOnceUntilItsKeyIsDestroyed) {
  auto first = std::make_unique<HotKey>();
  first->AddKey(HotKey::kKeyReturn, HotKey::kCommand, kSignature, 1);
  ASSERT_EQ(first->LastError, 0);
  HotKey second;
  second.AddKey(HotKey::kKeyReturn, HotKey::kCommand, kSignature, 2);
  EXPECT_EQ(second.LastError, HotKey::kBadAccess);

  first.reset();
  EXPECT_FALSE(backend.Press(HotKey::kKeyReturn, HotKey::kCommand));
  second.AddKey(HotKey::kKeyReturn, HotKey::kCommand, kSignature, 2);
  EXPECT_EQ(second.LastError, 0);
  ASSERT_TRUE(backend.Press(HotKey::kKeyReturn, HotKey::kCommand));
  EXPECT_EQ(listener.presses, (std::vector<Press>{{kSignature, 2}}));
}

TEST_F(HotKeyBackendTest, EveryListeningListenerHearsThePressOnce) {
  Recorder other, silent;
  other.Listen();
  other.Listen();
  HotKey key;
  key.AddKey(HotKey::kKeyReturn, HotKey::kCommand, kSignature, 1);

  ASSERT_TRUE(backend.Press(HotKey::kKeyReturn, HotKey::kCommand));
  EXPECT_EQ(listener.presses.size(), 1u);
  EXPECT_EQ(other.presses.size(), 1u);
  EXPECT_TRUE(silent.presses.empty());
}

TEST_F(HotKeyBackendTest, AFailingHandlerDoesNotStopTheOthers) {
  Recorder second;
  second.Listen();
  listener.onPress = [] { throw std::runtime_error("handler failed"); };
  HotKey key;
  key.AddKey(HotKey::kKeyReturn, HotKey::kCommand, kSignature, 1);

  ASSERT_TRUE(backend.Press(HotKey::kKeyReturn, HotKey::kCommand));
  EXPECT_EQ(second.presses.size(), 1u);
}

TEST_F(HotKeyBackendTest, AListenerDestroyedByAnotherHandlerIsNotCalled) {
  auto doomed = std::make_unique<Recorder>();
  doomed->Listen();
  listener.onPress = [&] { doomed.reset(); };
  HotKey key;
  key.AddKey(HotKey::kKeyReturn, HotKey::kCommand, kSignature, 1);

  ASSERT_TRUE(backend.Press(HotKey::kKeyReturn, HotKey::kCommand));
  EXPECT_EQ(doomed, nullptr);
  EXPECT_EQ(listener.presses.size(), 1u);
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
