// Keeps the test kit a valid library while it holds headers only.
