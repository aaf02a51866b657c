/*
 * Shows one rich-text link and reports clicks without the activated address.
 */
#include "platform/ui/link_label.h"

#include "platform/ui/qt_text.h"

namespace platform::ui {

LinkLabel::LinkLabel(QWidget* parent) : QLabel(parent) {
  setTextFormat(Qt::RichText);
  setOpenExternalLinks(false);
  setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
  connect(this, &QLabel::linkActivated, this, [this](const QString&) { emit LinkClicked(); });
}

void LinkLabel::SetLink(const std::string& anchor_start, const std::string& link_text) {
  // caption_ keeps the raw link text, while the shown text escapes it, so "a<b" shows literally.
  caption_ = anchor_start + link_text + "</a>";
  setText(Q(anchor_start) + Q(link_text).toHtmlEscaped() + QStringLiteral("</a>"));
}

}  // namespace platform::ui
