# Copies the test fixtures into the build tree: cmake -DFROM=<folder> -DTO=<folder> -DSTAMP=<file> -P ...
# The copy is made afresh, so a fixture removed from the sources is gone from the build tree too.
# Symbolic links are copied as links (the tests of link detection need them, dangling ones included).
file(REMOVE_RECURSE ${TO})
file(COPY ${FROM}/ DESTINATION ${TO})
file(TOUCH ${STAMP})
