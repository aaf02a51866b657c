// A table's sizes that do not depend on its cells, found without making a
// table: from a bare scroll area, measured once per style and font, as every
// window made at start asks with the same.
#pragma once

#include <QSize>

class QWidget;

namespace platform::ui {

struct ScrollAreaMetrics {
  QSize size_hint;
  QSize minimum_size_hint;
  int frame = 0;  // each side
  int bar = 0;    // the vertical scroll bar, with the spacing beside it
};

// At the style and font of like.
ScrollAreaMetrics ScrollAreaMetricsOf(const QWidget& like);

}  // namespace platform::ui
