#!/usr/bin/env bash
# Makes (or reuses) Qt for WebAssembly: Debian 13's own qtbase source
# package built with Debian 13's emscripten in the Debian 13 root, whose Qt
# of the same version supplies the build tools (moc, rcc, uic). Only what
# the calculator uses in a browser: Core, Gui and Widgets with the
# WebAssembly platform. Static, as Qt for WebAssembly is, and without
# threads, so that the page needs no cross-origin isolation from its
# server.
#
# The WebAssembly platform draws through WebGL, and its window code needs
# QtOpenGL's texture blitter even where the program draws nothing with
# OpenGL: OpenGL stays on.
#
# The result lives in the CI cache (CALC_CI_CACHE/web/qt6-VERSION-KEY),
# made and keyed by scripts/qt-from-source.sh. Debian's emscripten comes
# with its system libraries compiled (a frozen cache): nothing of it is
# built here. Prints the prefix's path on its last line.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/qt-from-source.sh

QT_NAME=web-qt
QT_CACHE=$CI_CACHE/web
QT_PACKAGES=scripts/packages-web.txt
QT_COMPILER='emcc -dumpversion'
QT_OPTIONS=(
  -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
  -DFEATURE_thread=OFF
  -DFEATURE_network=OFF -DFEATURE_sql=OFF -DFEATURE_dbus=OFF -DFEATURE_xml=OFF
  -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF -DFEATURE_testlib=OFF
  -DQT_UNITY_BUILD=ON
  # Smaller code: Qt at -Oz. The pattern-filling of uninitialised locals
  # is a debugging aid that grows every function.
  -DFEATURE_optimize_size=ON -DFEATURE_trivial_auto_var_init_pattern=OFF
  # Only what the calculator uses: its window (QLineEdit, QPushButton,
  # QLabel in a grid), its context menu (QMenu, QAction), its boxes
  # (QMessageBox: dialog, button box, check box, label) and the scroll area
  # of the long texts, with accessibility, the clipboard, input methods,
  # validators and translations. The rest is off, each with what needs it:
  # widgets the program never makes
  -DFEATURE_commandlinkbutton=OFF -DFEATURE_radiobutton=OFF -DFEATURE_toolbutton=OFF
  -DFEATURE_buttongroup=OFF -DFEATURE_groupbox=OFF -DFEATURE_lcdnumber=OFF
  -DFEATURE_progressbar=OFF -DFEATURE_dial=OFF -DFEATURE_spinbox=OFF
  -DFEATURE_combobox=OFF -DFEATURE_fontcombobox=OFF -DFEATURE_datetimeedit=OFF
  -DFEATURE_calendarwidget=OFF -DFEATURE_keysequenceedit=OFF -DFEATURE_tabbar=OFF
  -DFEATURE_tabwidget=OFF -DFEATURE_toolbox=OFF -DFEATURE_stackedwidget=OFF
  -DFEATURE_splitter=OFF -DFEATURE_splashscreen=OFF -DFEATURE_formlayout=OFF
  -DFEATURE_rubberband=OFF -DFEATURE_sizegrip=OFF -DFEATURE_resizehandler=OFF
  -DFEATURE_scroller=OFF -DFEATURE_gestures=OFF
  # main window parts: no menu, tool or status bar, docks or MDI
  -DFEATURE_mainwindow=OFF -DFEATURE_menubar=OFF -DFEATURE_toolbar=OFF
  -DFEATURE_statusbar=OFF -DFEATURE_statustip=OFF -DFEATURE_dockwidget=OFF -DFEATURE_mdiarea=OFF
  # item views and their models
  -DFEATURE_itemviews=OFF -DFEATURE_listview=OFF -DFEATURE_tableview=OFF -DFEATURE_treeview=OFF
  -DFEATURE_columnview=OFF -DFEATURE_listwidget=OFF -DFEATURE_tablewidget=OFF
  -DFEATURE_treewidget=OFF -DFEATURE_datawidgetmapper=OFF -DFEATURE_completer=OFF
  -DFEATURE_fscompleter=OFF -DFEATURE_undoview=OFF -DFEATURE_standarditemmodel=OFF
  -DFEATURE_filesystemmodel=OFF -DFEATURE_proxymodel=OFF -DFEATURE_sortfilterproxymodel=OFF
  -DFEATURE_identityproxymodel=OFF -DFEATURE_transposeproxymodel=OFF
  -DFEATURE_concatenatetablesproxymodel=OFF -DFEATURE_stringlistmodel=OFF
  # graphics view and effects
  -DFEATURE_graphicsview=OFF -DFEATURE_graphicseffect=OFF -DFEATURE_effects=OFF
  # rich text editing and its formats: the labels' text is plain
  -DFEATURE_textedit=OFF -DFEATURE_textbrowser=OFF -DFEATURE_syntaxhighlighter=OFF
  -DFEATURE_textmarkdownreader=OFF -DFEATURE_textmarkdownwriter=OFF -DFEATURE_textodfwriter=OFF
  # style sheets and their parser: the window is styled by code
  -DFEATURE_style_stylesheet=OFF -DFEATURE_cssparser=OFF
  # every standard dialog but the message box
  -DFEATURE_colordialog=OFF -DFEATURE_filedialog=OFF -DFEATURE_fontdialog=OFF
  -DFEATURE_progressdialog=OFF -DFEATURE_inputdialog=OFF -DFEATURE_errormessage=OFF
  -DFEATURE_wizard=OFF
  # image formats but PNG (the boxes' icons) and XPM (the window's icon,
  # which drag and drop needs too)
  -DFEATURE_imageformat_bmp=OFF -DFEATURE_imageformat_ppm=OFF -DFEATURE_imageformat_xbm=OFF
  -DFEATURE_imageformat_jpeg=OFF -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF -DFEATURE_ico=OFF
  -DFEATURE_movie=OFF -DFEATURE_image_heuristic_mask=OFF -DFEATURE_image_text=OFF
  -DFEATURE_picture=OFF -DFEATURE_pdf=OFF
  # text shaping: Latin text, drawn by Qt's own shaper (no kerning)
  -DFEATURE_harfbuzz=OFF
  # HTML text: the labels, boxes and menu show plain text
  -DFEATURE_texthtmlparser=OFF
  # animations (the styles' transitions) and tool tips: the window has none
  -DFEATURE_animation=OFF -DFEATURE_easingcurve=OFF -DFEATURE_tooltip=OFF
  # image format plugins: the PNG and XPM readers are built in
  -DFEATURE_imageformatplugin=OFF
  # the undo framework, What's This, tablets, tray, session
  -DFEATURE_undocommand=OFF -DFEATURE_undostack=OFF -DFEATURE_undogroup=OFF
  -DFEATURE_whatsthis=OFF -DFEATURE_tabletevent=OFF -DFEATURE_systemtrayicon=OFF
  -DFEATURE_sessionmanager=OFF
  # Qt Core's parts the page has no use for: MIME database, XML streams,
  # shared memory, settings, file watching, temporary files, the
  # command line, other calendars
  -DFEATURE_mimetype=OFF -DFEATURE_xmlstream=OFF -DFEATURE_xmlstreamreader=OFF
  -DFEATURE_xmlstreamwriter=OFF -DFEATURE_sharedmemory=OFF -DFEATURE_settings=OFF
  -DFEATURE_filesystemwatcher=OFF -DFEATURE_temporaryfile=OFF -DFEATURE_processenvironment=OFF
  -DFEATURE_commandlineparser=OFF -DFEATURE_jalalicalendar=OFF -DFEATURE_islamiccivilcalendar=OFF
  -DFEATURE_hijricalendar=OFF
  # regular expressions, and with them PCRE2 (directory listings then
  # ignore name filters: the page lists no directory)
  -DFEATURE_regularexpression=OFF
)
QT_CONFIGURE=(
  -DCMAKE_TOOLCHAIN_FILE=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
)
QT_PATCHES=scripts/qt-patches/web
QT_FINISH=
qt_from_source
