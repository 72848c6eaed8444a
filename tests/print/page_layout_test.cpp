// The page layout's arithmetic, with the pages too small or texts too wide that it must survive.
#include "core/record_store.h"
#include "print/print_job.h"

#include <gtest/gtest.h>

namespace {

TEST(PageLayout, LinesAndRecordsAPageFollowTheFramesAndTheFields) {
  TEXTMETRIC tm{};
  tm.tmHeight = 49;
  tm.tmExternalLeading = 1;
  tm.tmAveCharWidth = 25;
  struct Case {
    WORD header, footer;
    int fields, page_height;
    int lines, first_line, per_page;
  } cases[] = {
      {1, 1, 6, 3150, 55, 3, 7},  // 63 lines: 63 - 1 - 3 - 4
      {0, 0, 6, 3150, 62, 2, 8},
      {1, 1, 0, 3150, 55, 3, 55},  // no field: a record is its blank line
      {0, 1, 8, 3150, 58, 2, 6},
      {1, 1, 6, 300, -2, 3, 0},  // shorter than its frames: a record a page, not past the end
      {1, 1, 6, 49, -8, 3, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page_height);
    PrintFileName = c.header;
    PrintPageNo = c.footer;
    for (int i = 0; i < MASK_COUNT; i++) PrintMask[i] = i < c.fields;
    PageLayout l = ComputeLayout(tm, 2400, c.page_height);
    EXPECT_EQ(l.Lines, c.lines);
    EXPECT_EQ(l.FirstLine, c.first_line);
    EXPECT_EQ(l.FieldCount, c.fields);
    EXPECT_EQ(l.RecordsPerPage, c.per_page);
    EXPECT_EQ(l.LeftX, 25);
    EXPECT_EQ(l.ValueX, 25 + 11 * 25);
    EXPECT_EQ(l.HeaderY, 50);
    EXPECT_EQ(l.FooterY, c.page_height - 150);
  }
  // A driver with no line height cannot make the job divide by zero.
  TEXTMETRIC flat{};
  EXPECT_EQ(ComputeLayout(flat, 2400, 3150).LineHeight, 1);
}

TEST(PageLayout, CentredTextStartsInTheMiddleOrAtTheEdgeWhenWiderThanThePage) {
  TEXTMETRIC tm{};
  tm.tmHeight = 50;
  tm.tmAveCharWidth = 25;
  PageLayout l = ComputeLayout(tm, 2400, 3150);
  EXPECT_EQ(CentredX(l, 6), (2400 - 150) / 2);
  EXPECT_EQ(CentredX(l, 96), 0) << "exactly the page's width";
  EXPECT_EQ(CentredX(l, 500), 0) << "wider than the page: from the left edge, not off the page";
}

}  // namespace
