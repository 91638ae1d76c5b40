// Warnings and notices: their heading, icon and text, and the badge on the
// application icon while one shows.
#include <QImage>

#include "codebase/mCodeBaseGlv.h"
#include "codebase/mCodeBaseStd.h"
#include "platform/core/picture.h"
#include "tests/unit/support.h"

namespace {

class MessagesTest : public testsupport::VantorekTest {
 protected:
  QImage Icon() { return app_->DockItem()->Icon()->Composed(); }
};

TEST_F(MessagesTest, WarningsAndNoticesCarryTheirHeadingIconAndText) {
  mCodeBaseStd::sSetPlatformVariable();
  mCodeBaseStd::sDisplayWarningMessage("Warning:  Could Not Connect to Local Cache (3) ...\nCode: 14\nMessage: X");
  mCodeBaseStd::sDisplayInformationMessage("");
  ASSERT_EQ(Dialogs().size(), 2u);
  EXPECT_EQ(Dialogs()[0].icon, 1);
  EXPECT_EQ(Dialogs()[0].message, "WARNING:");
  EXPECT_EQ(Dialogs()[0].explanation, "Warning:  Could Not Connect to Local Cache (3) ...\nCode: 14\nMessage: X");
  EXPECT_EQ(Dialogs()[1].icon, 0);
  EXPECT_EQ(Dialogs()[1].message, "INFORMATION:");
  EXPECT_EQ(Dialogs()[1].explanation, "");
}

TEST_F(MessagesTest, BadgesAreDrawnAndResetOnlyForPlatformM) {
  mCodeBaseGlv::SETpPlatform("M");
  const QImage plain = Icon();
  mCodeBaseStd::sDrawCautionIconDock();
  const QImage caution = Icon();
  EXPECT_NE(caution, plain);
  EXPECT_EQ(caution.pixel(0, 0), plain.pixel(0, 0));  // the badge starts at (15, 16)
  mCodeBaseStd::sResetDockIcon();
  EXPECT_EQ(Icon(), plain);
  mCodeBaseStd::sDrawNoteIconDock();
  EXPECT_NE(Icon(), plain);
  EXPECT_NE(Icon(), caution);
  mCodeBaseStd::sDisplayWarningMessage("x");
  EXPECT_EQ(Icon(), plain);

  mCodeBaseGlv::SETpPlatform("W");
  mCodeBaseStd::sDrawCautionIconDock();
  EXPECT_EQ(Icon(), plain);
  mCodeBaseStd::sDisplayWarningMessage("still shown");
  EXPECT_EQ(Dialogs().back().explanation, "still shown");
}

}  // namespace
