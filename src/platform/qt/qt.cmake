# The Qt realisation of the platform layer.
target_sources(quillop_platform PRIVATE
  qt/text_codec.cpp
  qt/qt_application.cpp
  qt/termination_signals.cpp
)
