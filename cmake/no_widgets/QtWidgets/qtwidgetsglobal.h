// Found before Qt's own header of that name when core code or a core test is compiled: every Qt
// Widgets header includes it, so a widget header reached by its module folder
// (<QtWidgets/QWidget>) stops the build as the plain form (<QWidget>) does.
#error "a Qt Widgets header in code outside forms/: windows and widgets belong under forms/"
