// Text cut to what a width can show: a name read from the cache may be a
// million characters long, and laying out text costs in proportion to its
// length.
#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QTextBoundaryFinder>

#include "platform/core/font.h"
#include "tests/unit/support.h"

namespace {

using TextReaching = testsupport::VantorekTest;

TEST_F(TextReaching, KeepsAllThatShowsAndLittleMore) {
  const QFont font = platform::FontFor("Helvetica", 48);
  const QFontMetricsF metrics(font);
  const struct {
    const char* what;
    QString text;
    double width;
  } cases[] = {
      {"letters", QString(1000000, u'x'), 1215},
      {"letters, a wide space", QString(1000000, u'x'), 10000},
      {"accents", QString::fromUtf8("e\xcc\x81\xcc\x82").repeated(100000), 3000},  // three code units a letter
      {"wide letters", QString::fromUtf8("計").repeated(100000), 735},
      {"emoji", QString::fromUtf8("😀").repeated(100000), 735},  // two code units each
      {"no room at all", QString(1000, u'x'), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const QString cut = platform::TextReaching(c.text, font, c.width);
    ASSERT_TRUE(c.text.startsWith(cut));
    EXPECT_LT(cut.size(), c.text.size());
    // Everything the width can show is there ...
    EXPECT_GT(metrics.horizontalAdvance(cut), c.width);
    // ... and not twice as much, past the first few characters.
    if (cut.size() > 64) {
      EXPECT_LE(metrics.horizontalAdvance(cut.left(cut.size() / 2)), c.width);
    }
    // Whole letters, accents and all.
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, c.text.left(cut.size() + 8));
    graphemes.setPosition(cut.size());
    EXPECT_TRUE(graphemes.isAtBoundary());
  }
}

TEST_F(TextReaching, ATextThatFitsStaysWhole) {
  const QFont font = platform::FontFor("System", 0);
  for (const QString& text : {QString(), QString("Mail ..."), QString(500, u'i')})
    EXPECT_EQ(platform::TextReaching(text, font, 100000), text);
  EXPECT_EQ(platform::TextReaching("Mail ...", font, 0), "Mail ...");  // short texts are not measured
}

}  // namespace
