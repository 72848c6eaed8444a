// Rectangle arithmetic. A rectangle holds the pixels from left to right - 1 and from top to
// bottom - 1; one whose right is not past its left (or bottom not below its top) is empty.
#include "win16.h"

#include <algorithm>

// Does the arithmetic on plain RECT values, with no state kept between calls. A null pointer makes
// the setters and movers do nothing and the tests answer FALSE, except that IsRectEmpty counts
// null as empty. IntersectRect and UnionRect rely on that emptiness test to choose their result.
void SetRect(RECT* rect, int left, int top, int right, int bottom) {
  if (rect) *rect = {left, top, right, bottom};
}

void SetRectEmpty(RECT* rect) {
  if (rect) *rect = {0, 0, 0, 0};
}

void CopyRect(RECT* dest, const RECT* src) {
  if (dest && src) *dest = *src;
}

BOOL IsRectEmpty(const RECT* rect) { return !rect || rect->right <= rect->left || rect->bottom <= rect->top; }

BOOL PtInRect(const RECT* rect, POINT point) {
  return rect && point.x >= rect->left && point.x < rect->right && point.y >= rect->top && point.y < rect->bottom;
}

void OffsetRect(RECT* rect, int dx, int dy) {
  if (!rect) return;
  rect->left += dx;
  rect->right += dx;
  rect->top += dy;
  rect->bottom += dy;
}

// Negative amounts shrink, and may turn the edges past each other: {0, 0, 10, 10} by -6 gives {6,
// 6, 4, 4}, which counts as empty.
void InflateRect(RECT* rect, int dx, int dy) {
  if (!rect) return;
  rect->left -= dx;
  rect->right += dx;
  rect->top -= dy;
  rect->bottom += dy;
}

BOOL IntersectRect(RECT* dest, const RECT* a, const RECT* b) {
  if (!dest || !a || !b) return FALSE;
  // Built apart from dest, which may be a or b. Rectangles that do not meet give crossed edges: 0
  // to 4 and 6 to 9 make left 6, right 4.
  RECT r{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
         std::min(a->bottom, b->bottom)};
  if (IsRectEmpty(&r)) {
    SetRectEmpty(dest);
    return FALSE;
  }
  *dest = r;
  return TRUE;
}

BOOL UnionRect(RECT* dest, const RECT* a, const RECT* b) {
  if (!dest || !a || !b) return FALSE;
  // An empty rectangle must not take part in the minimum and maximum, or {0, 0, 0, 0} would
  // stretch the union to the origin.
  bool a_empty = IsRectEmpty(a), b_empty = IsRectEmpty(b);
  if (a_empty && b_empty) {
    SetRectEmpty(dest);
    return FALSE;
  }
  if (a_empty) {
    *dest = *b;
  } else if (b_empty) {
    *dest = *a;
  } else {
    *dest = {std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
             std::max(a->bottom, b->bottom)};
  }
  return TRUE;
}

BOOL EqualRect(const RECT* a, const RECT* b) {
  return a && b && a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom;
}
