/*
 * Builds the bevel, OK button and keypad common to the entry dialogs; derived classes then add
 * their fields in design coordinates and call ChainFocus once all are in. Names tie the parts
 * together: a field's name yields those of its labels and is the key by which Fill and Read match
 * it to the form. Field order matters too, since fields_ drives both the tab chain and the initial
 * focus.
 */
#include "ui/keypad_dialog.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

#include "ui/design_style.h"
#include "ui/dialog_frame.h"
#include "ui/keypad_panel.h"

namespace ordax {

namespace {

constexpr int kEditFont = 29;
constexpr int kLabelFont = 24;
constexpr int kLabelWidth = 120;
constexpr int kUnitWidth = 64;
constexpr int kGap = 6;

// A string_view need not end in a null, so the length is passed along with the pointer.
QString Q(std::string_view s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

}  // namespace

// Tries the label's own font first and takes off one pixel at a time until the text's advance fits
// between the margins. A text that already fits keeps its full size.
QFont FitLabel::FittedFont() const {
  QFont f = font();
  const int room = contentsRect().width() - 2 * margin();
  int pixels = f.pixelSize();
  // Stopping at 1 keeps setPixelSize from being given zero, which Qt rejects; a text still too
  // wide at that size is drawn anyway.
  while (pixels > 1 && QFontMetrics(f).horizontalAdvance(text()) > room) {
    f.setPixelSize(--pixels);
  }
  return f;
}

// Draws the text itself because QLabel would use font(). The fitted font is never stored in the
// label, so each paint starts again from the full size and the text grows back when the label
// does.
void FitLabel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setFont(FittedFont());
  painter.setPen(
      palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
  painter.drawText(contentsRect().adjusted(margin(), margin(), -margin(), -margin()),
                   static_cast<int>(alignment()), text());
}

// builder_ is constructed from layout_, so layout_ must stay declared before it in the class.
KeypadDialog::KeypadDialog(QWidget* parent, const Frame& frame)
    : QDialog(parent, FixedDialogFlags()), client_(frame.Client), builder_(layout_, this) {
  setObjectName(QString::fromLatin1(frame.Name));
  setWindowTitle(QStringLiteral("ORDAX"));
  setFont(DesignFont(FontFace::Tahoma, kLabelFont));
  auto* bevel = new QFrame(this);
  bevel->setFrameShape(QFrame::Box);
  bevel->setFrameShadow(QFrame::Sunken);
  builder_.Place(bevel, "Bevel1", frame.Bevel, 0);
  ok_ = new QPushButton(QStringLiteral("OK"), this);
  ok_->setFont(DesignFont(FontFace::Tahoma, kLabelFont));
  ok_->setDefault(true);
  builder_.Place(ok_, "OKBtn", frame.Ok, kLabelFont);
  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
  panel_ = new KeypadPanel(builder_, frame.Keypad);
  // Gives the dialog its unscaled fixed size; a later SetScale replaces it.
  SetScale(1.0);
}

QLineEdit* KeypadDialog::AddEdit(const char* name, QRect rect, const char* designText) {
  auto* edit = new QLineEdit(this);
  edit->setFont(DesignFont(FontFace::Tahoma, kEditFont));
  edit->setText(QString::fromLatin1(designText));
  // Numbers only: no input method stands between the keys and the field.
  edit->setAttribute(Qt::WA_InputMethodEnabled, false);
  builder_.Place(edit, name, rect, kEditFont);
  fields_.push_back(edit);
  return edit;
}

QLineEdit* KeypadDialog::AddField(const char* name, QRect rect, const char* designText,
                                  const char* label, const char* unit) {
  // The first four characters are dropped unchecked, so a field name has to start with a
  // four-letter prefix such as "Edit".
  const QString base = QString::fromLatin1(name).mid(4);  // "EditSsSta" -> "SsSta"
  const QByteArray labelName = ("Label" + base).toLatin1();
  const QByteArray unitName = ("Label" + base + "Unit").toLatin1();
  AddLabel(labelName.constData(),
           {rect.left() - kGap - kLabelWidth, rect.top(), kLabelWidth, rect.height()}, label,
           Qt::AlignRight | Qt::AlignVCenter);
  // QRect::right() is the last column inside the rectangle, hence the + 1. For a field at left 200
  // and 100 wide, the name label starts at 200 - 6 - 120 = 74 and the unit label at 299 + 1 + 6 =
  // 306.
  AddLabel(unitName.constData(), {rect.right() + 1 + kGap, rect.top(), kUnitWidth, rect.height()},
           unit, Qt::AlignLeft | Qt::AlignVCenter);
  return AddEdit(name, rect, designText);
}

QLabel* KeypadDialog::AddLabel(const char* name, QRect rect, const char* caption,
                               Qt::Alignment align) {
  auto* label = new FitLabel(QString::fromLatin1(caption), this);
  label->setFont(DesignFont(FontFace::Tahoma, kLabelFont));
  label->setAlignment(align);
  return builder_.Place(label, name, rect, kLabelFont);
}

// For fields A and B the chain is A, B, OK. Without fields previous stays null and the tab order
// is left alone.
void KeypadDialog::ChainFocus() {
  QWidget* previous = nullptr;
  for (QLineEdit* edit : fields_) {
    if (previous) setTabOrder(previous, edit);
    previous = edit;
  }
  if (previous) setTabOrder(previous, ok_);
}

// Gives null when no line edit directly in the dialog has this name; Fill and Read rely on that to
// skip form entries without a field.
QLineEdit* KeypadDialog::Field(std::string_view name) const {
  return findChild<QLineEdit*>(Q(name), Qt::FindDirectChildrenOnly);
}

void KeypadDialog::Fill(const KeypadForm& form) {
  for (const KeypadForm::Field& f : form.Fields) {
    if (QLineEdit* edit = Field(f.Name)) edit->setText(Q(f.Text));
  }
}

void KeypadDialog::Read(KeypadForm& form) const {
  for (KeypadForm::Field& f : form.Fields) {
    if (const QLineEdit* edit = Field(f.Name)) f.Text = edit->text().toStdString();
  }
}

void KeypadDialog::SetScale(double scale) {
  // The scale has to be set first, as the next line computes the size from it.
  layout_.SetScale(scale);
  setFixedSize(layout_.Scaled(client_.width()), layout_.Scaled(client_.height()));
}

void KeypadDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // QDialog's own show handling may position the dialog, so the move comes after it.
  move(CentredOnMainWindow(parentWidget(), size()));
  // The first field opens with the focus and its text selected, so the first
  // key replaces the proposed value.
  if (!fields_.empty()) {
    fields_.front()->setFocus(Qt::OtherFocusReason);
    fields_.front()->selectAll();
  }
}

void KeypadDialog::paintEvent(QPaintEvent* event) {
  QDialog::paintEvent(event);
  PaintDialogBorder(*this, layout_.Scale());
}

void KeypadDialog::keyPressEvent(QKeyEvent* event) {
  // QDialog would reject on a plain Escape. Other keys still reach it, so Enter presses the
  // default OK button.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace ordax
