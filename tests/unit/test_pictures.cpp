// The picture accessors: loaded once and shared, looked for again while
// missing, found only under their exact file names. The accessors keep their
// pictures for the whole run, so one test walks through the states in order.
#include <filesystem>

#include "controls/Pictures.h"
#include "tests/unit/support.h"

namespace fs = std::filesystem;

namespace {

class PicturesTest : public testsupport::VantorekTest {
 protected:
  // A bundle of our own whose Resources hold only what the test puts there.
  std::string MakeBundle() {
    const std::string bundle = Home() + "/Bundle";
    fs::create_directories(bundle + "/bin");
    Executable().MoveTo(bundle + "/bin/vantorek");
    return bundle;
  }
  static std::string Shipped(const char* name) { return std::string(VANTOREK_TEST_BUNDLE) + "/Resources/" + name; }
};

TEST_F(PicturesTest, LoadOnceShareAndLookAgainWhileMissing) {
  const std::string bundle = MakeBundle();

  // No Resources folder: nil, no message.
  EXPECT_EQ(HelpButton(), nullptr);
  EXPECT_EQ(DeleteButton(), nullptr);

  fs::create_directories(bundle + "/Resources");
  EXPECT_EQ(HelpButton(), nullptr);

  // The same picture under the three-letter extension is not the delete button.
  fs::copy_file(Shipped("DeleteButton.tiff"), bundle + "/Resources/DeleteButton.tif");
  EXPECT_EQ(DeleteButton(), nullptr);

  // A file put in place later is found by the next call, then shared.
  fs::copy_file(Shipped("HelpButton.tif"), bundle + "/Resources/HelpButton.tif");
  const auto help = HelpButton();
  ASSERT_NE(help, nullptr);
  EXPECT_EQ(help->Width(), 24);
  fs::remove(bundle + "/Resources/HelpButton.tif");
  EXPECT_EQ(HelpButton(), help);

  // A file that is no picture gives nil.
  testsupport::WriteFile(bundle + "/Resources/AddButton.tif", "not a picture");
  EXPECT_EQ(AddButton(), nullptr);
}

TEST_F(PicturesTest, TheShippedPicturesFitTheirControls) {
  struct {
    platform::Ref<platform::Picture> (*accessor)();
    int width, height;
  } cases[] = {{qorvLogo200, 151, 39}, {searchclearicon, 19, 17}, {info, 35, 34},     {search, 16, 16},
               {save, 51, 52},         {cleardatabase, 51, 52},  {exportstats, 51, 52}, {plimbotan, 126, 126}};
  for (const auto& c : cases) {
    const auto picture = c.accessor();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->Width(), c.width);
    EXPECT_EQ(picture->Height(), c.height);
    EXPECT_EQ(c.accessor(), picture);
  }
}

}  // namespace
