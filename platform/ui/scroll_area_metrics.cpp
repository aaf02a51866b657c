/*
 * Measures a throwaway QAbstractScrollArea at a widget's style and font, and caches the result for
 * each pair seen.
 */
#include "platform/ui/scroll_area_metrics.h"

#include <QAbstractScrollArea>
#include <QFont>
#include <QScrollBar>
#include <QString>
#include <QStyle>

#include <vector>

namespace platform::ui {

ScrollAreaMetrics ScrollAreaMetricsOf(const QWidget& like) {
  struct Measured {
    QString style;  // by name: a style made anew measures as the one before
    QFont font;
    ScrollAreaMetrics metrics;
  };
  // Grows by one entry for each distinct style name and font pair, is searched linearly, and lives
  // as long as the process.
  static std::vector<Measured> measured;
  const QString style = like.style()->name();
  const QFont font = like.font();
  for (const Measured& known : measured) {
    if (known.style == style && known.font == font) return known.metrics;
  }
  QAbstractScrollArea probe;
  probe.setStyle(like.style());
  probe.setFont(font);
  ScrollAreaMetrics metrics;
  metrics.size_hint = probe.sizeHint();
  metrics.minimum_size_hint = probe.minimumSizeHint();
  metrics.frame = probe.frameWidth();
  metrics.bar = probe.verticalScrollBar()->sizeHint().width();
  // Where the style draws the frame only around the contents, the gap beside the bar counts as
  // part of the bar's width.
  if (probe.style()->styleHint(QStyle::SH_ScrollView_FrameOnlyAroundContents, nullptr, &probe)) {
    metrics.bar += probe.style()->pixelMetric(QStyle::PM_ScrollView_ScrollBarSpacing, nullptr, &probe);
  }
  measured.push_back({style, font, metrics});
  return metrics;
}

}  // namespace platform::ui
