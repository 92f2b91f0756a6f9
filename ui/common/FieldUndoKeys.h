#pragma once
// The undo keys in a field: Ctrl+Z, Ctrl+Shift+Z and Ctrl+Y undo and redo the field's own typing
// while it has some since its last committed value, and otherwise reach the window's Edit menu,
// which undoes and redoes the ship's history.

class QWidget;

// Routes the undo keys of every spin field and editable line field below `page`.
void RouteFieldUndoKeys(QWidget& page);
