#pragma once
// Widgets made with their object name, the name the window's members, its tests and its saved
// layout know them by.

#include <QString>
#include <utility>

template <class tWidget, class... tArgs>
tWidget* Named(const char* name, tArgs&&... args) {
  auto* widget = new tWidget(std::forward<tArgs>(args)...);
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}
