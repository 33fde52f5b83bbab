/*
 * Paints the login window's pictures with QPainter vector drawing: a gradient backdrop, a full
 * background with glow, two groves of stalks, mist and vignette, a translucent panel with seal and
 * title, and the login and exit buttons in their three states. The groves are built by PaintGrove
 * calling PaintStalk calling PaintLeaf, all drawing from one QRandomGenerator passed down by
 * reference. The order of calls therefore decides which random numbers each stalk gets, and adding
 * or moving a draw changes the whole picture. Every function paints from (0,0) to the given size
 * in the painter's current coordinates. Transforms are undone with save/restore, but pens and
 * fonts set by the panel and button painters stay on the painter.
 */
#include "LoginArtwork.h"

#include "common/MessageBoxes.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRandomGenerator>

namespace {
// Shared colour of leaves, stalks and node rings; callers change only its alpha.
const QColor LeafColour(176, 228, 186);

// A slender leaf growing from the origin along the x axis.
QPainterPath LeafShape(qreal length)
{
    // The leaf is two cubic curves from the origin to (length, 0). The upper edge bulges to a full
    // width, the lower one to about 0.7 of it. For length 100, the width is 17.
    const qreal width = length * 0.17;
    QPainterPath leaf;
    leaf.moveTo(0, 0);
    leaf.cubicTo(length * 0.25, -width, length * 0.7, -width * 0.8, length, 0);
    leaf.cubicTo(length * 0.7, width * 0.45, length * 0.25, width * 0.7, 0, 0);
    return leaf;
}

void PaintLeaf(QPainter &painter, const QPointF &stem, qreal length, qreal angle, int alpha)
{
    // Save/restore keeps this leaf's translate and rotate local, so every leaf from one stem
    // starts from the same frame.
    painter.save();
    painter.translate(stem);
    // Degrees, clockwise on screen because y grows downward: 0 points the leaf right and 180
    // points it left.
    painter.rotate(angle);
    QColor colour = LeafColour;
    colour.setAlpha(alpha);
    painter.fillPath(LeafShape(length), colour);
    painter.restore();
}

// One stalk from below the bottom edge to above the top edge, leaning a little, with a
// node ring every segment and leaves at some nodes.
void PaintStalk(QPainter &painter, QRandomGenerator &random, qreal x, qreal height, qreal width, int alpha)
{
    // bounded(2.0) gives [0, 2), so the lean lies in [-2.5, 2.5) degrees.
    const qreal lean = (random.bounded(2.0) - 1.0) * 2.5;
    painter.save();
    // The origin sits one stalk width below the bottom edge, so the foot is hidden; the stalk then
    // grows along negative y.
    painter.translate(x, height + width);
    painter.rotate(lean);

    // A gradient across the stalk, at half alpha at both edges and full alpha 40% from the left,
    // so the flat rectangle reads as round.
    QLinearGradient roundness(-width / 2, 0, width / 2, 0);
    QColor edge = LeafColour, middle = LeafColour;
    edge.setAlpha(alpha / 2);
    middle.setAlpha(alpha);
    roundness.setColorAt(0, edge);
    roundness.setColorAt(0.4, middle);
    roundness.setColorAt(1, edge);

    QColor ring = LeafColour;
    // A doubled alpha above 255 is capped.
    ring.setAlpha(qMin(255, alpha * 2));

    // Starting height + width below the top and running height + 3 * width, the last segment ends
    // at least 2 * width above the top edge.
    const qreal total = height + 3 * width;
    qreal y = 0;
    while (y < total) {
        // Each segment is 10–16% of the height; for a height of 1000 that is 100–160 px, so about
        // 7 to 10 segments.
        const qreal segment = height * (0.10 + random.bounded(0.06));
        // The piece is 1.5 px short at each end, leaving a 3 px gap at each joint where the ring
        // is drawn.
        const QRectF piece(-width / 2, -(y + segment) + 1.5, width, segment - 3);
        painter.fillRect(piece, roundness);
        // The 1.5 px ring is centred on the segment's top joint and is 1 px wider than the stalk
        // on each side.
        painter.fillRect(QRectF(-width / 2 - 1, -(y + segment) - 0.75, width + 2, 1.5), ring);
        y += segment;
        // About one node in three gets leaves, all on one randomly chosen side.
        if (random.bounded(3) == 0) {
            const int side = random.bounded(2) == 0 ? -1 : 1;
            const QPointF node(side * width / 2, -y);
            const qreal length = height * (0.05 + random.bounded(0.05));
            const int leaves = 2 + random.bounded(3);
            for (int i = 0; i < leaves; ++i) {
                // On the left side the angle is mirrored about 180. Each further leaf turns
                // another 18 degrees, plus up to 10 of jitter, away from the horizontal.
                const qreal angle = (side < 0 ? 180 : 0) + side * (20 + i * 18 + random.bounded(10.0));
                // Each further leaf is 12% shorter. Leaves are drawn 6 alpha stronger than their
                // stalk.
                PaintLeaf(painter, node, length * (1.0 - i * 0.12), angle, alpha + 6);
            }
        }
    }
    painter.restore();
}

void PaintGrove(QPainter &painter, QRandomGenerator &random, qreal from, qreal to, qreal height)
{
    // Far stalks first: thin and faint; near ones wider and a little stronger.
    for (int depth = 0; depth < 3; ++depth) {
        // Depth 0 has 4 stalks, depth 1 has 3 and depth 2 has 2, so 9 stalks per grove.
        const int stalks = 4 - depth;
        for (int i = 0; i < stalks; ++i) {
            // Stalk i stays in its own slot of the span, between 0.1 and 0.9 of the slot. For a
            // span from 0 to 260 with 4 stalks, stalk 0 lands at 6.5–58.5.
            const qreal x = from + (to - from) * (i + random.bounded(0.8) + 0.1) / stalks;
            // The width is 1.0–1.4% of the height at depth 0, rising to 2.4–2.8% at depth 2.
            const qreal width = height * (0.010 + depth * 0.007 + random.bounded(0.004));
            // Alpha is 14, 23 and 32 for the three depths.
            PaintStalk(painter, random, x, height, width, 14 + depth * 9);
        }
    }
}

QFont LoginFont(int pixelSize, bool bold)
{
    QFont font(LoginFontFamily);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

QPainterPath RoundedShape(const QSize &size, qreal radius)
{
    QPainterPath shape;
    // Inset by half a pixel, the 1 px outline drawn on this path lies on whole pixels inside the
    // widget and is not cut off at the edges.
    shape.addRoundedRect(QRectF(QPointF(0, 0), size).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    return shape;
}
} // namespace

void PaintLoginBackdrop(QPainter &painter, const QSize &size)
{
    // A diagonal gradient whose end point is 30% of the width across at the bottom.
    QLinearGradient base(0, 0, size.width() * 0.3, size.height());
    base.setColorAt(0, QColor(0x0b, 0x32, 0x25));
    base.setColorAt(0.55, QColor(0x14, 0x4d, 0x39));
    base.setColorAt(1, QColor(0x09, 0x28, 0x1e));
    painter.fillRect(QRectF(QPointF(0, 0), size), base);
}

void PaintLoginBackground(QPainter &painter, const QSize &size)
{
    const QRectF area(QPointF(0, 0), size);
    const qreal width = size.width();
    const qreal height = size.height();

    // The backdrop is painted first and is the same as the quick painter's frame, so the finished
    // picture grows from the colours already shown.
    PaintLoginBackdrop(painter, size);

    // The glow's radius is half the longer side.
    QRadialGradient glow(area.center(), qMax(width, height) * 0.5);
    glow.setColorAt(0, QColor(150, 220, 170, 55));
    glow.setColorAt(1, QColor(150, 220, 170, 0));
    painter.fillRect(area, glow);

    // The same grove on every start, whatever the screen.
    QRandomGenerator random(20170101);
    // The left grove reaches 2% past the left edge and the right one 2% past the right edge.
    // Swapping these two calls changes both groves.
    PaintGrove(painter, random, -width * 0.02, width * 0.26, height);
    PaintGrove(painter, random, width * 0.76, width * 1.02, height);

    QLinearGradient mist(0, height * 0.65, 0, height);
    mist.setColorAt(0, QColor(210, 240, 215, 0));
    mist.setColorAt(1, QColor(210, 240, 215, 26));
    painter.fillRect(area, mist);

    // Clear within 55% of the radius (0.75 of the longer side), darkening to alpha 110 at the rim.
    QRadialGradient vignette(area.center(), qMax(width, height) * 0.75);
    vignette.setColorAt(0.55, QColor(0, 0, 0, 0));
    vignette.setColorAt(1, QColor(0, 0, 0, 110));
    painter.fillRect(area, vignette);
}

void PaintLoginPanel(QPainter &painter, const QSize &size)
{
    const qreal width = size.width();
    const QPainterPath shape = RoundedShape(size, 16);

    QLinearGradient fill(0, 0, 0, size.height());
    fill.setColorAt(0, QColor(14, 56, 42, 205));
    fill.setColorAt(1, QColor(7, 34, 25, 220));
    painter.fillPath(shape, fill);

    // The white sheen fades out over the top 40% of the panel.
    QLinearGradient sheen(0, 0, 0, size.height() * 0.4);
    sheen.setColorAt(0, QColor(255, 255, 255, 28));
    sheen.setColorAt(1, QColor(255, 255, 255, 0));
    painter.fillPath(shape, sheen);

    painter.setPen(QPen(QColor(255, 255, 255, 64), 1));
    painter.drawPath(shape);

    // A cinnabar seal carrying "竹" before the name, as on a shop's own paper.
    const qreal sealSize = 28;
    const qreal gap = 10;
    QFont title = LoginFont(24, true);
    title.setLetterSpacing(QFont::AbsoluteSpacing, 6);
    // Absolute letter spacing adds 6 px after the last character too; it is taken off so that only
    // the visible text is centred.
    const qreal titleWidth = QFontMetricsF(title).horizontalAdvance(ProgramTitle) - 6;
    // The seal, gap and title are centred as one group: a 379 px panel and a 200 px title give
    // (379 - 238) / 2 = 70.5.
    const qreal left = (width - (sealSize + gap + titleWidth)) / 2;
    const QRectF seal(left, 17, sealSize, sealSize);
    QPainterPath sealShape;
    sealShape.addRoundedRect(seal, 5, 5);
    painter.fillPath(sealShape, QColor(0xb6, 0x43, 0x2f));
    painter.setPen(QPen(QColor(255, 236, 220, 150), 1));
    painter.drawRoundedRect(seal.adjusted(2.5, 2.5, -2.5, -2.5), 3, 3);
    painter.setFont(LoginFont(17, true));
    painter.setPen(QColor(255, 244, 236));
    painter.drawText(seal, Qt::AlignCenter, QStringLiteral("竹"));

    painter.setFont(title);
    painter.setPen(Qt::white);
    // The text box gets the 6 px back so the trailing spacing fits. Its vertical centre, 11 + 20 =
    // 31, matches the seal's, 17 + 14.
    painter.drawText(QRectF(left + sealSize + gap, 11, titleWidth + 6, 40), Qt::AlignLeft | Qt::AlignVCenter,
                     ProgramTitle);

    // A faint sprig in the empty corner below the buttons.
    const QPointF stem(width - 20, size.height() - 14);
    // Three leaves fan out to the left of one stem near the bottom-right corner, longest first.
    PaintLeaf(painter, stem, 46, -158, 34);
    PaintLeaf(painter, stem, 38, -134, 28);
    PaintLeaf(painter, stem, 30, -182, 24);

    // A rule from x = 48 to width - 48 at y = 59, fading out at both ends.
    QLinearGradient rule(48, 0, width - 48, 0);
    rule.setColorAt(0, QColor(190, 235, 200, 0));
    rule.setColorAt(0.5, QColor(190, 235, 200, 130));
    rule.setColorAt(1, QColor(190, 235, 200, 0));
    painter.fillRect(QRectF(48, 59, width - 96, 1), rule);
}

void PaintLoginButton(QPainter &painter, const QSize &size, PictureButton::State state,
                      const QString &caption)
{
    // Only the built-in caption is spaced out; a translated caption is drawn as given.
    const QString text = caption == QStringLiteral("登录") ? QStringLiteral("登 录") : caption;
    const QPainterPath shape = RoundedShape(size, 8);
    QColor top(0x72, 0xcf, 0x8d), bottom(0x3a, 0x96, 0x5c);
    // Hover lightens by 10–12% and Pressed darkens by 18%; Normal keeps the base colours.
    if (state == PictureButton::State::Hover) {
        top = top.lighter(110);
        bottom = bottom.lighter(112);
    } else if (state == PictureButton::State::Pressed) {
        top = top.darker(118);
        bottom = bottom.darker(118);
    }
    QLinearGradient fill(0, 0, 0, size.height());
    fill.setColorAt(0, top);
    fill.setColorAt(1, bottom);
    painter.fillPath(shape, fill);
    painter.setPen(QPen(QColor(255, 255, 255, 90), 1));
    painter.drawPath(shape);

    painter.setFont(LoginFont(16, true));
    // A faint dark copy of the text one pixel lower is drawn before the white text, as its shadow.
    painter.setPen(QColor(0, 40, 20, 70));
    const QRectF area(QPointF(0, 0), size);
    painter.drawText(area.translated(0, 1), Qt::AlignCenter, text);
    painter.setPen(Qt::white);
    painter.drawText(area, Qt::AlignCenter, text);
}

void PaintExitButton(QPainter &painter, const QSize &size, PictureButton::State state)
{
    const QPainterPath shape = RoundedShape(size, 8);
    // At rest the button is a faint white wash; hover and press turn it red.
    QColor fill(255, 255, 255, 28);
    if (state == PictureButton::State::Hover)
        fill = QColor(214, 84, 72, 190);
    else if (state == PictureButton::State::Pressed)
        fill = QColor(170, 58, 50, 220);
    painter.fillPath(shape, fill);
    painter.setPen(QPen(QColor(255, 255, 255, 90), 1));
    painter.drawPath(shape);

    const QPointF centre(size.width() / 2.0, size.height() / 2.0);
    // A 6.5 px arm gives a cross 13 px wide and high.
    const qreal arm = 6.5;
    painter.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(centre + QPointF(-arm, -arm), centre + QPointF(arm, arm));
    painter.drawLine(centre + QPointF(-arm, arm), centre + QPointF(arm, -arm));
}
