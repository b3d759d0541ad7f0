// Built with the include path that the operations pass on to their users.
#if __has_include(<QWidget>) || __has_include(<qwidget.h>)
#error "Qt Widgets is on the operations' include path"
#endif
