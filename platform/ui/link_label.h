// A label that shows one link. The address opened on a click is the one the
// program composed, never one read back from the label's text.
#pragma once

#include <QLabel>

#include <string>

namespace platform::ui {

class LinkLabel : public QLabel {
  Q_OBJECT

 public:
  explicit LinkLabel(QWidget* parent = nullptr);

  // anchor_start is the program's own "<a href=...>"; the link text is escaped.
  void SetLink(const std::string& anchor_start, const std::string& link_text);
  const std::string& caption() const { return caption_; }

 signals:
  void LinkClicked();

 private:
  std::string caption_;
};

}  // namespace platform::ui
