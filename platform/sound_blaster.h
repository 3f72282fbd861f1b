// The Sound Blaster DSP at base 0x220: reset (0x226), read data (0x22A), write command/data
// and write-buffer status (0x22C), read-buffer status (0x22E). Commands modelled: 0xD1 speaker
// on, 0xD3 speaker off, 0x10 direct 8-bit output (the next byte written goes to the DAC).
#pragma once

#include <cstdint>

#include "platform/dac_output.h"
#include "platform/port_device.h"
#include "platform/scheduler.h"

namespace retrace {

class SoundBlaster final : public PortDevice {
  public:
    static constexpr uint16_t BASE = 0x220;
    // After the reset bit falls the DSP answers 0xAA within about 20 us.
    static constexpr Tick RESET_LATENCY = 286;
    // The write buffer stays busy for about 2.5 us after each byte.
    static constexpr Tick WRITE_BUSY = 36;
    // The command that sends the next byte written straight to the DAC.
    static constexpr uint8_t DIRECT_OUTPUT = 0x10;

    // A card not `fitted` answers like an empty slot: reads float high, writes go nowhere.
    SoundBlaster(const Scheduler& scheduler, DacOutput& dac, bool fitted)
        : scheduler_(scheduler),
          dac_(dac),
          fitted_(fitted),
          in_reset_(!fitted),
          busy_until_(fitted ? 0 : NEVER) {}

    // Reads and writes of the write port come with every sample a program plays: they are
    // here to be inlined, the rest of the DSP lies in the source file. An empty slot passes
    // through them without a test of its own: its write port acts as held in reset, and its
    // write buffer is never free.
    uint8_t read_port(uint16_t port) override {
        if (port == BASE + 0xC) return write_buffer_status();
        return read_other_port(port);
    }
    void write_port(uint16_t port, uint8_t value) override {
        if (port != BASE + 0xC || in_reset_) {
            write_other_port(port, value);
            return;
        }
        busy_until_ = scheduler_.now() + WRITE_BUSY;
        if (awaiting_direct_byte_) {
            awaiting_direct_byte_ = false;
            dac_.play(SoundDevice::SOUND_BLASTER, value);
        } else if (value == DIRECT_OUTPUT) {  // before each byte a program plays
            awaiting_direct_byte_ = true;
        } else {
            take_command(value);
        }
    }

    bool speaker_on() const { return speaker_on_; }
    // When the write buffer is next free (for the fast-forwarding wait); an empty slot's
    // reads never change.
    Tick write_buffer_free_at() const { return fitted_ ? busy_until_ : 0; }

  private:
    // Bit 7 set while the buffer is busy.
    uint8_t write_buffer_status() const { return scheduler_.now() < busy_until_ ? 0xFF : 0x7F; }
    uint8_t read_other_port(uint16_t port);
    void write_other_port(uint16_t port, uint8_t value);
    void take_command(uint8_t command);

    const Scheduler& scheduler_;
    DacOutput& dac_;
    bool fitted_;
    bool in_reset_;
    bool answer_pending_ = false;
    Tick answer_at_ = 0;
    bool awaiting_direct_byte_ = false;
    bool speaker_on_ = false;
    Tick busy_until_;
};

}  // namespace retrace
