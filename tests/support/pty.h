// A pseudo-terminal whose slave side stands in for a serial device node.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace test_support {

class Pty {
 public:
  Pty();  // throws std::runtime_error when the system gives none
  ~Pty();
  Pty(const Pty&) = delete;
  Pty& operator=(const Pty&) = delete;

  const std::string& path() const { return path_; }  // the slave side, /dev/pts/N
  int master() const { return master_; }              // -1 once hung up

  // Closes the master: the device is gone, every slave descriptor fails with EIO.
  void HangUp();
  // What the slave side wrote, until count bytes came or none came for 10 s.
  std::string ReadMaster(std::size_t count);
  // The slave side's output rate as last set; 0 once hung up.
  uint32_t Rate() const;

 private:
  int master_ = -1;
  std::string path_;
};

// While it lives, the calling thread cannot open the node: the node gets
// mode (whose owner bits must deny), and the thread lays down the
// capabilities that let root past file modes. Both come back in the destructor.
class DeniedNode {
 public:
  explicit DeniedNode(std::string node, unsigned mode = 0);  // throws std::runtime_error
  ~DeniedNode();
  DeniedNode(const DeniedNode&) = delete;
  DeniedNode& operator=(const DeniedNode&) = delete;

 private:
  std::string node_;
  unsigned old_mode_ = 0;
  unsigned old_effective_[2] = {0, 0};
};

}  // namespace test_support
