// SPDX-License-Identifier: GPL-3.0-or-later
// The program's icon: a blue tile with a folded corner and the letters "Aa", the case conversion it stands for.
#include "kit/ProgramIcon.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>

namespace kit {

// Paints the icon from fractions of the requested size, so one set of proportions serves every
// resolution; ProgramIcon collects the pixmaps for six sizes. Later steps cover earlier ones:
// page, outline, folded corner, then the letters.
QPixmap ProgramPixmap(int size) {
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  const qreal s = size;
  const qreal fold = s * 0.3;
  QPainterPath page;
  page.moveTo(s * 0.08, s * 0.04);
  page.lineTo(s * 0.92 - fold, s * 0.04);
  page.lineTo(s * 0.92, s * 0.04 + fold);
  page.lineTo(s * 0.92, s * 0.96);
  page.lineTo(s * 0.08, s * 0.96);
  page.closeSubpath();
  painter.fillPath(page, QColor(40, 90, 200));
  // The outline grows with the icon but stays at least one pixel wide: 4 at size 128, 1 at size
  // 16, where s / 32 is only 0.5.
  painter.setPen(QPen(QColor(20, 40, 110), qMax<qreal>(1, s / 32)));
  painter.drawPath(page);
  QPainterPath corner;
  corner.moveTo(s * 0.92 - fold, s * 0.04);
  corner.lineTo(s * 0.92 - fold, s * 0.04 + fold);
  corner.lineTo(s * 0.92, s * 0.04 + fold);
  corner.closeSubpath();
  painter.fillPath(corner, QColor(170, 200, 250));
  QFont font;
  font.setBold(true);
  font.setPixelSize(qMax(6, int(s * 0.42)));
  painter.setFont(font);
  painter.setPen(Qt::white);
  painter.drawText(QRectF(0, s * 0.3, s, s * 0.62), Qt::AlignCenter, QStringLiteral("Aa"));
  return pixmap;
}

QIcon ProgramIcon() {
  QIcon icon;
  // Each size is drawn afresh, so these minimums apply to the small ones.
  for (int size : {16, 24, 32, 48, 64, 128}) icon.addPixmap(ProgramPixmap(size));
  return icon;
}

}  // namespace kit
