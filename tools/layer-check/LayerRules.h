#pragma once

#include <QSet>
#include <QString>

// The include rules of app/: the layers run one way, from the floor up.
//
//   core      state, clock, texts, net, realtime, session, router logic,
//             platform interfaces
//   platform  desktop implementations of the platform interfaces
//   ui        the shared kit and the theme
//   <area>    one folder per area; records, repository and providers at the
//             top, screens in <area>/ui/
//   shell     app root, gates, home shell, routes, start-up: knows every area
//
// A file may include its own layer or a lower one. The areas are in an order
// too, lowest first (staff, support, desktop, auth, store, attendance,
// payroll, reports, menu, orders): an area may use the top folder of an area
// below it, never one above it and never another area's ui/; the top of an
// area holds no widgets, so it does not include its own ui/ either.
namespace layers {

struct Violation {
    bool broken = false;
    QString reason;
};

// `from` is a path under app/ ("orders/OrdersRepository.cpp"), `include` the
// quoted include ("ui/Buttons.h"). `folders` are the top folders of app/; an
// include whose first part is none of them is not ours and passes.
Violation check(const QString &from, const QString &include, const QSet<QString> &folders);

} // namespace layers
