# Run in place of the tests when GoogleTest is missing: fails, saying what to install.
message(FATAL_ERROR "The tests need GoogleTest, which is not installed. Install the Debian "
  "package libgtest-dev (apt-get install libgtest-dev) and run the tests again.")
