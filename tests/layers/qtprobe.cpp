// Built with the include path that one layer passes on to its users.
#if __has_include(<QtCore/qglobal.h>) || __has_include(<qglobal.h>)
#error "Qt is on this layer's include path"
#endif
