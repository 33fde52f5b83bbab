#pragma once

#include "app/login/PictureButton.h"

#include <QString>

class QPainter;
class QSize;

// The pictures of the login window: a deep bamboo-green backdrop with a grove at both
// sides, a translucent panel carrying the program's name, and the two picture buttons.

inline const QString LoginFontFamily = QStringLiteral("Noto Sans CJK SC");

// Raise it whenever a picture below is drawn differently: pictures kept from an older
// drawing (PictureCache.h) are then drawn again.
constexpr int LoginArtworkVersion = 1;

void PaintLoginBackground(QPainter &painter, const QSize &size);
// The backdrop's colours alone, which stand in while the grove is drawn.
void PaintLoginBackdrop(QPainter &painter, const QSize &size);
void PaintLoginPanel(QPainter &painter, const QSize &size);
// The caption is the interface language's word for logging in; the built-in word is drawn
// spaced out, as it always was.
void PaintLoginButton(QPainter &painter, const QSize &size, PictureButton::State state,
                      const QString &caption);
void PaintExitButton(QPainter &painter, const QSize &size, PictureButton::State state);
