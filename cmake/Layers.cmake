# Each folder's library may use only the folders below it. glow_check_layers() fails the
# configuration when a library links one it may not, directly or through another, or reaches
# Qt Widgets from below the editor.
set(GLOW_LAYERS
  "model:"
  "audio_api:"
  "audio:audio_api"
  "effects:model"
  "profiles:model"
  "settings:profiles model Qt6::Core"
  "preview:model profiles Qt6::Core Qt6::Gui"
  "playback:preview profiles model audio_api Qt6::Core Qt6::Gui"
  "files:model Qt6::Core"
  "glowexport:audio_api files preview profiles model Qt6::Core Qt6::Gui"
  "glowjson:model Qt6::Core"
  "cli:glowjson glowexport files playback preview settings profiles effects model audio_api Qt6::Core Qt6::Gui"
  "editor_document:files settings profiles effects model Qt6::Core Qt6::Gui"
  "editor_widgets:editor_document playback preview settings profiles model Qt6::Core Qt6::Gui Qt6::Widgets"
  "editor_grids:editor_widgets editor_document playback preview settings profiles model Qt6::Core Qt6::Gui Qt6::Widgets"
  "editor_dialogs:editor_grids editor_widgets editor_document glowexport playback preview settings profiles effects model Qt6::Core Qt6::Gui Qt6::Widgets"
  "editor_commands:editor_dialogs editor_grids editor_widgets editor_document glowjson glowexport files playback preview settings profiles effects model Qt6::Core Qt6::Gui Qt6::Widgets"
  "editor_pages:editor_dialogs editor_grids editor_widgets editor_document playback preview settings profiles effects model Qt6::Core Qt6::Gui Qt6::Widgets"
  "editor_window:editor_pages editor_commands editor_dialogs editor_grids editor_widgets editor_document glowjson glowexport files playback preview settings profiles effects model Qt6::Core Qt6::Gui Qt6::Widgets")

function(_glow_allowed target out)
  set(allowed "")
  foreach(entry ${GLOW_LAYERS})
    string(REPLACE ":" ";" parts "${entry}")
    list(GET parts 0 name)
    if(name STREQUAL target)
      string(REPLACE "${name}:" "" rest "${entry}")
      string(REPLACE " " ";" allowed "${rest}")
    endif()
  endforeach()
  set(${out} "${allowed}" PARENT_SCOPE)
endfunction()

function(glow_check_layers)
  foreach(entry ${GLOW_LAYERS})
    string(REPLACE ":" ";" parts "${entry}")
    list(GET parts 0 target)
    if(NOT TARGET ${target})
      continue()
    endif()
    _glow_allowed(${target} allowed)
    get_target_property(links ${target} LINK_LIBRARIES)
    if(NOT links)
      set(links "")
    endif()
    get_target_property(interface_links ${target} INTERFACE_LINK_LIBRARIES)
    if(interface_links)
      list(APPEND links ${interface_links})
    endif()
    foreach(link ${links})
      # Our own libraries and Qt's are checked; system libraries (FFmpeg, giflib, ...) are not.
      if(TARGET ${link} AND (link MATCHES "^Qt6::" OR link MATCHES "^(model|audio|audio_api|effects|profiles|settings|preview|playback|files|glowexport|glowjson|cli|editor_.*)$"))
        if(NOT link IN_LIST allowed)
          message(FATAL_ERROR "${target} must not link ${link}: a library uses only the folders below it")
        endif()
      endif()
    endforeach()
  endforeach()
endfunction()
