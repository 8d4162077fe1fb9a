#pragma once
// TForm2, the processing window: its client area shows element x as column x, drawn
// by the primitives into an off-screen image (the engine's DrawSurface) that is copied
// to the screen at the host's pace. During a run it is the user's input channel: keys
// change the brake and the display options, a click or any other key aborts.

#include <QImage>
#include <QMargins>
#include <QRect>
#include <QWidget>

#include <cstdint>
#include <optional>
#include <vector>

namespace ord {

class PanelState;
class QtHost;

// The processing window is never narrower than this, so its title stays usable.
inline constexpr int kMinProcessingWindowWidth = 85;

class TForm2 : public QWidget {
  Q_OBJECT

 public:
  TForm2(PanelState& panel, QtHost& host);
  ~TForm2() override;

  // Creation: sized to the whole screen to record the windowed maxima, shown, the first
  // start set built (which lays the window out), placed from the settings or centred,
  // the caption of Button2 taken.
  void FormCreate();

  // --- for the host ---
  // Layout step 1: the window (frame included) stands centred on the screen.
  bool Centred() const;
  // The window stands where the layout puts it by itself: centred, or beside the control
  // panel where the last layout, zoom or panel move put it. A window there is placed
  // anew by the next layout; one the user or the settings placed stays where it is.
  bool AtDefaultPlace() const;
  // Layout steps 2..6 for ColumnCount x RowCount; the image is rebuilt from Elements.
  // A window that was at its default place (or would reach beyond the screen) goes to
  // the default place for its new size.
  void Layout(bool wasAtDefaultPlace);
  // The control panel was moved: a window it now covers moves beside it, where it fits.
  void PanelMoved();
  // Redraws the whole image from Elements (Neuzeichnen_ausloesen) and shows it.
  void RedrawFromArray();
  // Asks for columns lo..hi of the image to be copied to the screen.
  void ShowColumns(int lo, int hi);
  // The client size recorded at creation with the window sized to the whole screen.
  int WindowedMaxWidth() const { return windowedMaxWidth_; }
  int WindowedMaxHeight() const { return windowedMaxHeight_; }
  bool Borderless() const { return borderless_; }
  // The size of the window with its frame, as the screen sees it.
  QRect FrameRect() const;
  const QImage& Image() const { return image_; }
  // The zoom factor 1..8 the user chose with the mouse wheel, and the one shown: the
  // largest up to it with which the window fits on the screen. Each element is shown
  // factor pixels wide and each key step factor pixels high, pixel for pixel (nearest
  // neighbour).
  int Zoom() const { return zoom_; }
  int ShownZoom() const { return shownZoom_; }
  // Chooses a zoom factor (kept within 1..8 and within what fits on the screen) and
  // resizes the window around its centre.
  void SetZoom(int factor);
  // Hands the window's image to the engine as its DrawSurface again (every column's
  // picture unknown), as a layout does; for the window benchmark.
  void AttachSurface();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  // A frame that a window manager puts around the window later makes a new layout.
  void moveEvent(QMoveEvent* event) override;
  // Outside a run the wheel zooms; during a run it does nothing.
  void wheelEvent(QWheelEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  // Tab is a key like any other here, not a move of the focus.
  bool focusNextPrevChild(bool next) override;

 private:
  // Processes messages until the window system shows the window (a bounded wait) and,
  // with forFrame, until a window manager has put its frame around it.
  void WaitUntilShown(bool forFrame);
  // The frame the window manager puts around the client area (zero without one).
  QMargins FrameMargins() const;
  // Sizes the window and its image for ColumnCount x RowCount at the zoom that fits
  // (layout steps 2..4); true when even zoom 1 does not fit with the frame, so the
  // window became borderless.
  bool SizeForSet();
  // The largest factor up to zoom_ with which columns x rows and the frame fit on the
  // screen (at least 1).
  int FittingZoom(int columns, int rows) const;
  // A new image of width x height, handed to the engine as its DrawSurface.
  void ResizeImage(int width, int height);
  // Draws columns lo..hi of the image from Elements on the background colour.
  void RedrawColumns(int lo, int hi);
  void SetBorderless(bool borderless);
  void MoveFrameTo(int left, int top);
  // The top-left corner of the frame that centres the window on the screen.
  QPoint CentredPlace() const;
  // The control panel's rectangle, frame included (empty without a panel).
  QRect PanelFrame() const;
  // The size of the bordered window with its frame for the set at this zoom factor.
  QSize FrameSizeAt(int factor) const;
  // Where the frame stands, at its current size, centred in the part of the screen left
  // of, right of, above or below the control panel that holds it and has room for the
  // largest zoom of the set (of equal ones the largest); none when no part holds it or
  // the panel is off the screen.
  std::optional<QPoint> PlaceBesidePanel() const;
  // Chooses the place a window of the current size takes by itself: a borderless one is
  // centred, a bordered one stands beside the panel where it fits and is centred
  // otherwise. A place beside the panel is remembered (AtDefaultPlace).
  QPoint ChooseDefaultPlace();
  void MoveToDefaultPlace();
  // Moves the window beside the panel when the panel covers part of it and it fits
  // there; otherwise leaves it where it is.
  void MoveClearOfPanel();
  // Processes messages until the window's frame leaves target (a window manager placed
  // it) or a short time has passed.
  void WaitForPlacement(QPoint target);
  // Takes the frame a window manager puts around a bordered window, and the windowed
  // maxima that follow from it.
  void LearnFrame(QMargins margins);
  // The frame a bordered window has, learnt once it was shown.
  QMargins borderMargins_;
  PanelState& panel_;
  QtHost& host_;
  std::vector<std::uint32_t> pixels_;
  int stride_ = 0;  // pixels per row of pixels_ (SurfaceStride of the width)
  QImage image_;
  // The part of the window that was asked for by ShowColumns since the last paint; a
  // paint of anything else comes from the window system and redraws from the array.
  QRect ownUpdate_;
  bool borderless_ = false;
  int zoom_ = 1;       // as chosen
  int shownZoom_ = 1;  // as shown
  int wheelAngle_ = 0; // wheel turns not yet a whole step
  bool inLayout_ = false;
  // Until the first set is built, a frame learnt late makes no layout of its own: the
  // window still has the screen's size, and the first set's layout follows.
  bool firstSetBuilt_ = false;
  bool defaultByLayout_ = true;  // the last layout put the window at its default place
  // Where the window was last put at its default place beside the panel.
  std::optional<QPoint> besidePlace_;
  int windowedMaxWidth_ = 0;
  int windowedMaxHeight_ = 0;
};

}  // namespace ord
