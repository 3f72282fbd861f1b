# The finale program: closing effect, driver and the executable.
