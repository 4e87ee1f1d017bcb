#pragma once
// The emulated mouse driver: the int 33h functions the program uses, on a
// virtual screen of 640 x 200 positions (mode 13h doubles x), with press and
// release counts per button and motion counters in mickeys. The default
// ratio is 8 mickeys per 8 positions horizontally and 16 per 8 vertically.
#include <array>
#include <cstdint>

namespace qrk {

class MouseDriver {
 public:
  static constexpr int kButtons = 3;  // 0 left, 1 right, 2 middle

  // --- the hardware side, fed by a backend ---
  void SetInstalled(bool installed) { installed_ = installed; }
  bool Installed() const { return installed_; }
  // Raw movement in mickeys; moves the pointer by the driver's ratio.
  void Motion(int mickeysX, int mickeysY);
  // Moves the pointer to a screen pixel as an absolute pointing device
  // would, counting the movement in mickeys.
  void MoveToScreen(int screenX, int screenY);
  void ButtonDown(int button);
  void ButtonUp(int button);

  // --- int 33h functions ---
  uint16_t Reset();  // function 0: 0xFFFF when a driver is installed, else 0
  void GetState(uint16_t& buttons, int16_t& x, int16_t& y) const;  // function 3
  void SetPosition(int16_t x, int16_t y);                          // function 4
  void GetPressInfo(int button, uint16_t& status, uint16_t& count, int16_t& x,
                    int16_t& y);  // function 5
  void GetReleaseInfo(int button, uint16_t& status, uint16_t& count, int16_t& x,
                      int16_t& y);                        // function 6
  void SetHorizontalRange(int16_t min, int16_t max);      // function 7
  void SetVerticalRange(int16_t min, int16_t max);        // function 8
  void ReadMotion(int16_t& mickeysX, int16_t& mickeysY);  // function 0Bh

  int16_t X() const { return x_; }
  int16_t Y() const { return y_; }
  uint16_t Buttons() const { return buttons_; }
  // Releases that function 6 has not yet been asked about.
  bool ReleasesWaiting() const;

 private:
  struct ButtonLog {
    uint16_t count = 0;
    int16_t x = 0;
    int16_t y = 0;
  };
  void Clamp();
  // Functions 5 and 6: the count since the last query, then cleared.
  void TakeButtonLog(std::array<ButtonLog, kButtons>& logs, int button, uint16_t& status,
                     uint16_t& count, int16_t& x, int16_t& y);

  bool installed_ = false;
  int16_t x_ = 320, y_ = 100;
  int16_t minX_ = 0, maxX_ = 639, minY_ = 0, maxY_ = 199;
  uint16_t buttons_ = 0;
  std::array<ButtonLog, kButtons> presses_{}, releases_{};
  int32_t motionX_ = 0, motionY_ = 0;
  // Mickeys not yet turned into a whole vertical position.
  int32_t restY_ = 0;
};

}  // namespace qrk
