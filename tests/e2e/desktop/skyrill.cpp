namespace e2e {}
