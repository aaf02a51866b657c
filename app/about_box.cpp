/*
 * Shows a fixed-size about dialog for one product variant. It holds a drawn picture, the product's
 * description, codes and version, the maker's web site and an OK button that accepts. The variant
 * given to the constructor picks the texts once. Through the event filter, it also picks the
 * product page that a mouse release on the picture or on the web-site label opens.
 */
#include "app/about_box.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

#include "core/variants.h"
#include "core/web_links.h"
#include "platform/ui/first_show.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/shell_open.h"
#include "platform/ui/title_panel.h"

using platform::ui::Q;
using platform::ui::SetLabel;

namespace {

// A neutral picture of our own: a framed gateway with two network lines.
QPixmap MakerPicture() {
  // Drawn at 81 by 81, the same size as the Image2 label that shows it, so the scaled contents
  // keep their proportions.
  QPixmap picture(81, 81);
  picture.fill(Qt::white);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QColor(90, 90, 90), 2));
  painter.setBrush(QColor(220, 224, 230));
  painter.drawRoundedRect(18, 22, 45, 37, 4, 4);
  painter.drawLine(4, 40, 18, 40);
  painter.drawLine(63, 40, 77, 40);
  painter.setBrush(QColor(90, 150, 90));
  painter.drawEllipse(QPoint(30, 40), 4, 4);
  painter.setBrush(QColor(90, 110, 170));
  painter.drawEllipse(QPoint(51, 40), 4, 4);
  return picture;
}

}  // namespace

TFAbout::TFAbout(QWidget* parent, int variant) : QDialog(parent), variant_(variant) {
  setWindowTitle(QStringLiteral("About..."));
  setFixedSize(438, 152);
  platform::ui::ApplyFormColours(this);

  Image2 = new QLabel(this);
  Image2->setGeometry(32, 24, 81, 81);
  Image2->setScaledContents(true);
  Image2->setPixmap(MakerPicture());
  Image2->setCursor(Qt::PointingHandCursor);
  // Clicks reach eventFilter through this filter, since a QLabel has no clicked signal.
  Image2->installEventFilter(this);

  Label1 = platform::ui::NewLabel(this, 128, 24);
  QFont big = Label1->font();
  big.setPixelSize(16);
  Label1->setFont(big);
  SetLabel(Label1, QStringLiteral("Software Tesslar "));
  Label2 = platform::ui::NewLabel(this, 128, 39);
  Label6 = platform::ui::NewLabel(this, 128, 62);
  Label9 = platform::ui::NewLabel(this, 240, 62);
  Label3 = platform::ui::NewLabel(this, 128, 77);
  Label10 = platform::ui::NewLabel(this, 240, 77);
  Label8 = platform::ui::NewLabel(this, 128, 93);
  Label12 = platform::ui::NewLabel(this, 240, 93);
  Label4 = platform::ui::NewLabel(this, 332, 139);
  Label4->setCursor(Qt::PointingHandCursor);
  Label4->installEventFilter(this);
  SetLabel(Label6, QStringLiteral("Software Code : "));
  SetLabel(Label3, QStringLiteral("Version :"));
  SetLabel(Label8, QStringLiteral("Document Code :"));
  SetLabel(Label4, Q(core::MakerWebSite()));
  // The label's width is known only at the first show. If its right edge would pass 4 pixels
  // inside the dialog's edge, it is moved left: 120 wide at 332 ends at 452, past 434, so it moves
  // to 314.
  platform::ui::AtFirstShow(this, [this] {
    platform::ui::SizeLabel(Label4);
    if (Label4->x() + Label4->width() > width() - 4) Label4->move(width() - 4 - Label4->width(), Label4->y());
  });

  // The labels depend on the variant only, so they are set once.
  const core::VariantInfo& info = core::Variant(variant_);
  SetLabel(Label2, Q(info.about_description));
  SetLabel(Label9, Q(info.product_code));
  SetLabel(Label10, Q(info.version));
  SetLabel(Label12, Q(info.manual_code));

  LbButton1 = new QPushButton(QStringLiteral("OK"), this);
  LbButton1->setGeometry(32, 115, 81, 22);
  connect(LbButton1, &QPushButton::clicked, this, &QDialog::accept);
}

void TFAbout::Label4Click() { platform::ui::OpenWebAddress(core::ProductPageUrl(variant_)); }

bool TFAbout::eventFilter(QObject* watched, QEvent* event) {
  // Only the mouse release counts, and returning true swallows it; every other event on any object
  // goes on to QDialog.
  if ((watched == Image2 || watched == Label4) && event->type() == QEvent::MouseButtonRelease) {
    Label4Click();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}
