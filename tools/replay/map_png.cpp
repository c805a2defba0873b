#include "replay/map_png.h"

#include <QBuffer>
#include <QByteArray>
#include <QGuiApplication>
#include <QImage>
#include <QtGlobal>
#include <memory>

#include "display/stage_map.h"
#include "platform/file_replacer.h"
#include "ui/map_painter.h"

namespace ordax {

namespace {

// Qt's notes about its surroundings (no runtime folder, and the like) are no
// concern of a headless run; only its errors reach stderr.
void OnlyQtErrors(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtCriticalMsg || type == QtFatalMsg) qt_message_output(type, context, text);
}

// The fonts need a QGuiApplication; the replay has no display, so it gets the
// offscreen platform whatever the environment says. Qt takes the options out
// of the arguments it is given, so each run gets a fresh set.
class HeadlessQt {
 public:
  HeadlessQt() {
    if (QCoreApplication::instance() == nullptr)
      app_ = std::make_unique<QGuiApplication>(argc_, argv_);
  }

 private:
  char name_[13] = "ordax-replay";
  char option_[10] = "-platform";
  char platform_[10] = "offscreen";
  int argc_ = 3;
  char* argv_[4] = {name_, option_, platform_, nullptr};
  std::unique_ptr<QGuiApplication> app_;
};

}  // namespace

bool WriteMapPng(TripSession& session, MapBox box, bool headUp, const std::string& path,
                 std::string& error) {
  const QtMessageHandler previous = qInstallMessageHandler(OnlyQtErrors);
  const HeadlessQt qt;
  MapImageCanvas canvas;
  StageMap map(session.State(), session.Marks(), session.Ways(), session.Reference(), &canvas);
  map.SetHeadUp(headUp);
  map.DrawStageMap(box);

  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  const bool encoded = canvas.Image(box).save(&buffer, "PNG");
  qInstallMessageHandler(previous);
  if (!encoded) {
    error = path + ": the map could not be encoded as PNG";
    return false;
  }
  return ReplaceFile(path, std::string_view(png.constData(), static_cast<std::size_t>(png.size())),
                     error);
}

}  // namespace ordax
