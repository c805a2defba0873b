/*
 * Builds a short tone as WAV data and plays it with QSoundEffect. The first Beep writes the data
 * to a temporary file, since the player takes a URL, and later beeps replay it. If the file cannot
 * be opened or the player reports an error, the call falls through to the system bell.
 */
#include "ui/reg_beeper.h"

#include <QApplication>

#ifdef ORDAX_HAVE_QT_MULTIMEDIA
#include <QDir>
#include <QSoundEffect>
#include <QTemporaryFile>
#include <QUrl>
#include <QtEndian>
#include <cmath>
#endif

namespace ordax {

namespace {

#ifdef ORDAX_HAVE_QT_MULTIMEDIA
// 150 ms of 880 Hz, 16-bit mono, with 5 ms ramps so that it does not click.
QByteArray ToneWav() {
  constexpr int kRate = 22050;
  // Integer division: 3307 samples here and 110 for the ramp.
  constexpr int kSamples = kRate * 150 / 1000;
  constexpr int kRamp = kRate * 5 / 1000;
  QByteArray pcm(kSamples * 2, '\0');
  for (int i = 0; i < kSamples; ++i) {
    // Rises from 0 to 1 over the first 110 samples, so sample 55 gets 0.5, and falls likewise at
    // the end.
    const double ramp = std::min({1.0, i / double(kRamp), (kSamples - i) / double(kRamp)});
    const double v = std::sin(2 * M_PI * 880 * i / kRate) * ramp * 0.6;
    qToLittleEndian<qint16>(static_cast<qint16>(v * 32767), pcm.data() + 2 * i);
  }
  QByteArray wav;
  auto u32 = [&](quint32 v) {
    char b[4];
    qToLittleEndian(v, b);
    wav.append(b, 4);
  };
  auto u16 = [&](quint16 v) {
    char b[2];
    qToLittleEndian(v, b);
    wav.append(b, 2);
  };
  wav.append("RIFF");
  // Counts the bytes after this field: 36 of header and 6614 of samples, 6650.
  u32(static_cast<quint32>(36 + pcm.size()));
  wav.append("WAVEfmt ");
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(kRate);
  u32(kRate * 2);
  u16(2);
  u16(16);
  wav.append("data");
  u32(static_cast<quint32>(pcm.size()));
  wav.append(pcm);
  return wav;
}
#endif

}  // namespace

struct RegBeeper::Sound {
#ifdef ORDAX_HAVE_QT_MULTIMEDIA
  // Declared before the player, so it is destroyed after it.
  QTemporaryFile wav{QDir::tempPath() + QStringLiteral("/ordax-beep-XXXXXX.wav")};
  QSoundEffect effect;
#endif
};

RegBeeper::RegBeeper() = default;
// Defined here because unique_ptr needs the complete Sound to delete it.
RegBeeper::~RegBeeper() = default;

bool RegBeeper::HasSound() {
#ifdef ORDAX_HAVE_QT_MULTIMEDIA
  return true;
#else
  return false;
#endif
}

void RegBeeper::Beep() {
#ifdef ORDAX_HAVE_QT_MULTIMEDIA
  if (!sound_) {
    sound_ = std::make_unique<Sound>();
    if (sound_->wav.open()) {
      sound_->wav.write(ToneWav());
      // The file stays open, so its data must be flushed before the player reads it by name.
      sound_->wav.flush();
      sound_->effect.setSource(QUrl::fromLocalFile(sound_->wav.fileName()));
    }
  }
  if (sound_->wav.isOpen() && sound_->effect.status() != QSoundEffect::Error) {
    sound_->effect.play();
    return;
  }
#endif
  QApplication::beep();
}

}  // namespace ordax
